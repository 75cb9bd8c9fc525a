<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddFiles</name>
    <message>
        <source>All Supported Video Formats</source>
        <translation>Alle unterstützten Videoformate</translation>
    </message>
    <message>
        <source>All Supported Audio Formats</source>
        <translation>Alle unterstützten Audioformate</translation>
    </message>
    <message>
        <source>AVI files (*.avi)</source>
        <translation>AVI-Dateien (*.avi)</translation>
    </message>
    <message>
        <source>MPEG4 files (*.mp4)</source>
        <translation>MPEG4-Dateien (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG files (*.mpg,*.mpeg)</source>
        <translation>MPEG-Dateien (*.mpg,*.mpeg)</translation>
    </message>
    <message>
        <source>3GP files (*.3gp,*.3g2)</source>
        <translation>3GP-Dateien (*.3gp,*.3g2)</translation>
    </message>
    <message>
        <source>Itunes Video files (*.m4v)</source>
        <translation>iTunes-Videodateien (*.m4v)</translation>
    </message>
    <message>
        <source>Windows Media files (*.wmv,*.asf)</source>
        <translation>Windows-Media-Dateien (*.wmv,*.asf)</translation>
    </message>
    <message>
        <source>Real Media files (*.rm,*.rmvb)</source>
        <translation>RealMedia-Dateien (*.rm,*.rmvb)</translation>
    </message>
    <message>
        <source>Video CD files (*.dat)</source>
        <translation>Video-CD-Dateien (*.dat)</translation>
    </message>
    <message>
        <source>Quick Time files (*.mov)</source>
        <translation>QuickTime-Dateien (*.mov)</translation>
    </message>
    <message>
        <source>Flash Video files (*.flv)</source>
        <translation>Flash-Videodateien (*.flv)</translation>
    </message>
    <message>
        <source>Matroska Video files (*.mkv)</source>
        <translation>Matroska-Videodateien (*.mkv)</translation>
    </message>
    <message>
        <source>MJPEG Video files (*.mjpg,*.mjpeg)</source>
        <translation>MJPEG-Videodateien (*.mjpg,*.mjpeg)</translation>
    </message>
    <message>
        <source>Animated GIF files (*.gif)</source>
        <translation>Animierte GIF-Dateien (*.gif)</translation>
    </message>
    <message>
        <source>H.264/MPEG4 AVC Video files (*.mts,*.m2ts)</source>
        <translation>H.264/MPEG4-AVC-Videodateien (*.mts,*.m2ts)</translation>
    </message>
    <message>
        <source>DVD video object files (*.vob)</source>
        <translation>DVD-Video-Objektdateien (*.vob)</translation>
    </message>
    <message>
        <source>MPEG-1 Video files (*.mpv)</source>
        <translation>MPEG-1-Videodateien (*.mpv)</translation>
    </message>
    <message>
        <source>Video Transport Stream files (*.ts)</source>
        <translation>Video-Transportstream-Dateien (*.ts)</translation>
    </message>
    <message>
        <source>TP Video files (*.tp)</source>
        <translation>TP-Videodateien (*.tp)</translation>
    </message>
    <message>
        <source>Maceomeida Flash files (*.swf)</source>
        <translation>Macromedia-Flash-Dateien (*.swf)</translation>
    </message>
    <message>
        <source>MP3 Audio files (*.mp3)</source>
        <translation>MP3-Audiodateien (*.mp3)</translation>
    </message>
    <message>
        <source>Advanced Audio Coding files (*.aac)</source>
        <translation>Advanced-Audio-Coding-Dateien (*.aac)</translation>
    </message>
    <message>
        <source>Monkey&apos;s Audio files (*.ape)</source>
        <translation>Monkey&apos;s-Audio-Dateien (*.ape)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Audio files (*.ogg)</source>
        <translation>Ogg-Vorbis-Audiodateien (*.ogg)</translation>
    </message>
    <message>
        <source>Windows Media Audio files (*.wma)</source>
        <translation>Windows-Media-Audiodateien (*.wma)</translation>
    </message>
    <message>
        <source>MusePack Audio files (*.mpc)</source>
        <translation>Musepack-Audiodateien (*.mpc)</translation>
    </message>
    <message>
        <source>MPEG Audio files (*.mpa)</source>
        <translation>MPEG-Audiodateien (*.mpa)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio files (*.m4a)</source>
        <translation>MPEG-4-Audiodateien (*.m4a)</translation>
    </message>
    <message>
        <source>Matroska Audio files (*.mka)</source>
        <translation>Matroska-Audiodateien (*.mka)</translation>
    </message>
    <message>
        <source>DTS Audio files (*.dts)</source>
        <translation>DTS-Audiodateien (*.dts)</translation>
    </message>
    <message>
        <source>Audio Codec 3 files (*.ac3)</source>
        <translation>Audio-Codec-3-Dateien (*.ac3)</translation>
    </message>
    <message>
        <source>Speex Audio files (*.spx)</source>
        <translation>Speex-Audiodateien (*.spx)</translation>
    </message>
    <message>
        <source>Real Audio files (*.ra,*.ram)</source>
        <translation>RealAudio-Dateien (*.ra,*.ram)</translation>
    </message>
    <message>
        <source>MPEG Layer II Compressed Audio files (*.mp2)</source>
        <translation>MPEG-Layer-II-Audiodateien (*.mp2)</translation>
    </message>
    <message>
        <source>WebM Video files (*.webm)</source>
        <translation>WebM-Videodateien (*.webm)</translation>
    </message>
    <message>
        <source>Ogg Video files (*.ogv)</source>
        <translation>Ogg-Videodateien (*.ogv)</translation>
    </message>
    <message>
        <source>DV Video files (*.dv)</source>
        <translation>DV-Videodateien (*.dv)</translation>
    </message>
    <message>
        <source>FLAC Audio files (*.flac)</source>
        <translation>FLAC-Audiodateien (*.flac)</translation>
    </message>
    <message>
        <source>WAV Audio files (*.wav)</source>
        <translation>WAV-Audiodateien (*.wav)</translation>
    </message>
    <message>
        <source>Opus Audio files (*.opus)</source>
        <translation>Opus-Audiodateien (*.opus)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>BatchEstimate</name>
    <message>
        <source>less than a minute left</source>
        <translation>weniger als eine Minute übrig</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>etwa %1 min übrig</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>etwa %1 h übrig</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>etwa %1 h %2 min übrig</translation>
    </message>
    <message>
        <source>Files done: %1 of %2</source>
        <translation>Fertige Dateien: %1 von %2</translation>
    </message>
    <message>
        <source>estimating the time left</source>
        <translation>die restliche Zeit wird geschätzt</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>Please select a file by clicking the check box!</source>
        <translation>Bitte wählen Sie eine Datei aus, indem Sie ihr Kästchen ankreuzen!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten</translation>
    </message>
</context>
<context>
    <name>FileInfoText</name>
    <message>
        <source>%1.%2 Second</source>
        <translation>%1,%2 Sekunden</translation>
    </message>
</context>
<context>
    <name>FormatChoices</name>
    <message>
        <source>Video BitRate is not a valid value!</source>
        <translation>Die Video-Bitrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Audio SampleRate is not a valid value!</source>
        <translation>Die Audio-Abtastrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Audio BitRate is not a valid value!</source>
        <translation>Die Audio-Bitrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Frame Size is not a valid value!</source>
        <translation>Die Bildgröße ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Frame Size must be a multiple of 2.
The correct value:</source>
        <translation>Die Bildgröße muss ein Vielfaches von 2 sein.
Der richtige Wert:</translation>
    </message>
</context>
<context>
    <name>GlobalUnit</name>
    <message>
        <source>Cannot create output directory:</source>
        <translation>Der Ausgabeordner kann nicht angelegt werden: </translation>
    </message>
    <message>
        <source>.It will create default directory </source>
        <translation>. Stattdessen wird der Standardordner angelegt: </translation>
    </message>
    <message>
        <source>!</source>
        <translation>!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Cannot write settings file %1: cannot create folder %2</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden: Der Ordner %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write settings file %1: %2</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>JobBuilder</name>
    <message>
        <source>Error output Video Size.Use the default size 320x240?</source>
        <translation>Die Ausgabe-Bildgröße ist unbrauchbar. Die Standardgröße 320x240 verwenden?</translation>
    </message>
</context>
<context>
    <name>PlaybackRules</name>
    <message>
        <source>the file is no longer there</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is no video or sound file that can be read</source>
        <translation>sie ist keine lesbare Video- oder Tondatei</translation>
    </message>
    <message>
        <source>it holds neither pictures nor sound</source>
        <translation>sie enthält weder Bilder noch Ton</translation>
    </message>
    <message>
        <source>its pictures or sound cannot be decoded</source>
        <translation>ihre Bilder oder ihr Ton können nicht dekodiert werden</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source> Second</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> kB</translation>
    </message>
</context>
<context>
    <name>SettingsPreview</name>
    <message>
        <source> kbit/s</source>
        <translation> kbit/s</translation>
    </message>
    <message>
        <source> kHz</source>
        <translation> kHz</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stereo</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Kanäle</translation>
    </message>
    <message>
        <source>under 0.1 MB</source>
        <translation>unter 0,1 MB</translation>
    </message>
    <message>
        <source>about </source>
        <translation>etwa </translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>The file has no sound for this format.</source>
        <translation>Die Datei hat keinen Ton für dieses Format.</translation>
    </message>
    <message>
        <source>The file has nothing this format can convert.</source>
        <translation>Die Datei enthält nichts, was dieses Format umwandeln kann.</translation>
    </message>
    <message>
        <source>A frame size needs a width and a height above 0, such as 640x480.</source>
        <translation>Eine Bildgröße braucht eine Breite und eine Höhe über 0, etwa 640x480.</translation>
    </message>
    <message>
        <source>A box is empty; each one needs a value.</source>
        <translation>Ein Feld ist leer; jedes braucht einen Wert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number.</source>
        <translation>„%1“ ist keine ganze Zahl.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>„%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>These values cannot be converted: </source>
        <translation>Mit diesen Werten kann nicht umgewandelt werden: </translation>
    </message>
    <message>
        <source>The frame size cannot be read; Start will offer 320x240.</source>
        <translation>Die Bildgröße ist nicht lesbar; Start wird 320x240 anbieten.</translation>
    </message>
</context>
<context>
    <name>TEditorPlayback</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Ton aus</translation>
    </message>
</context>
<context>
    <name>TFileListModel</name>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Trimmed Length</source>
        <translation>Gekürzte Länge</translation>
    </message>
    <message>
        <source>Destination File</source>
        <translation>Zieldatei</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>TFileListView</name>
    <message>
        <source>Add files or drop them here</source>
        <translation>Dateien hinzufügen oder hierher ziehen</translation>
    </message>
</context>
<context>
    <name>TMainPreview</name>
    <message>
        <source>Cannot play this file: </source>
        <translation>Diese Datei kann nicht abgespielt werden: </translation>
    </message>
</context>
<context>
    <name>TShutDownBox</name>
    <message>
        <source>The computer will shut down in 1 second.</source>
        <translation>Der Computer wird in 1 Sekunde heruntergefahren.</translation>
    </message>
    <message>
        <source>The computer will shut down in %1 seconds.</source>
        <translation>Der Computer wird in %1 Sekunden heruntergefahren.</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>The conversion has finished. Other programs will be asked to close.</source>
        <translation>Die Umwandlung ist fertig. Andere Programme werden gebeten, sich zu beenden.</translation>
    </message>
    <message>
        <source>Shut down now</source>
        <translation>Jetzt herunterfahren</translation>
    </message>
</context>
<context>
    <name>TVolumeMute</name>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Ton aus</translation>
    </message>
</context>
<context>
    <name>TWmPreview</name>
    <message>
        <source>Cannot play this file: </source>
        <translation>Diese Datei kann nicht abgespielt werden: </translation>
    </message>
    <message>
        <source>This file holds no pictures to place watermarks on.</source>
        <translation>Diese Datei enthält keine Bilder, auf die Wasserzeichen gesetzt werden könnten.</translation>
    </message>
</context>
<context>
    <name>TWmRowDelegate</name>
    <message>
        <source>(empty text)</source>
        <translation>(leerer Text)</translation>
    </message>
</context>
<context>
    <name>TWmTimeWindow</name>
    <message>
        <source>Start +1 s</source>
        <translation>Beginn +1 s</translation>
    </message>
    <message>
        <source>Start -1 s</source>
        <translation>Beginn −1 s</translation>
    </message>
    <message>
        <source>End +1 s</source>
        <translation>Ende +1 s</translation>
    </message>
    <message>
        <source>End -1 s</source>
        <translation>Ende −1 s</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>Set the period of time when a watermark will be
show in the video</source>
        <translation>Legen Sie fest, wann ein Wasserzeichen
im Video zu sehen ist</translation>
    </message>
</context>
<context>
    <name>TfmDirectory</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Please select an output directory:</source>
        <translation>Bitte wählen Sie einen Ausgabeordner:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Den Ordner %1 gibt es nicht.</translation>
    </message>
    <message>
        <source>A folder cannot be made in %1.</source>
        <translation>In %1 kann kein Ordner angelegt werden.</translation>
    </message>
    <message>
        <source>Output folder cannot be located in CD-ROM.Please select another folder.</source>
        <translation>Der Ausgabeordner kann nicht auf einer CD-ROM liegen. Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>All Rights Reserved</source>
        <translation>Alle Rechte vorbehalten</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TfrmCrop</name>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Up:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Down:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Kontrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Sättigung:</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Belichtung:</translation>
    </message>
    <message>
        <source>This file cannot be played.</source>
        <translation>Diese Datei kann nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>No picture: the file has sound only.</source>
        <translation>Kein Bild: Die Datei hat nur Ton.</translation>
    </message>
</context>
<context>
    <name>TfrmFileInfo</name>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Total Frame:</source>
        <translation>Bilder gesamt:</translation>
    </message>
    <message>
        <source>Resloution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>File infomation</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Video </source>
        <translation>Video </translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ausgabeoptionen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Add files (Ctrl+O)</source>
        <translation>Dateien hinzufügen (Strg+O)</translation>
    </message>
    <message>
        <source>Convert every checked file</source>
        <translation>Jede angekreuzte Datei umwandeln</translation>
    </message>
    <message>
        <source>Previous file</source>
        <translation>Vorige Datei</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Next file</source>
        <translation>Nächste Datei</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>Schnappschuss speichern</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>&amp;Ausgabeoptionen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Crop</source>
        <translation>&amp;Zuschneiden</translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation>&amp;Kürzen</translation>
    </message>
    <message>
        <source>&amp;Video Effect &amp;&amp; Water Mark</source>
        <translation>&amp;Videoeffekt &amp;&amp; Wasserzeichen</translation>
    </message>
    <message>
        <source>Video &amp;Infomation</source>
        <translation>Video-&amp;Informationen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Support and Contact</source>
        <translation>&amp;Support und Kontakt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Do you really want to exit?</source>
        <translation>Wollen Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Dateien werden hinzugefügt …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation>Abspielen (Leertaste)</translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation>Pause (Leertaste)</translation>
    </message>
    <message>
        <source>The time of the picture shown.
Click the picture, then: Space plays and pauses;
comma and full stop step one picture back and forward,
and so do the arrow keys while paused</source>
        <translation>Die Zeit des gezeigten Bildes.
Erst ins Bild klicken, dann: Die Leertaste spielt ab und hält an;
Komma und Punkt gehen ein Bild zurück und vor,
ebenso die Pfeiltasten, solange angehalten ist</translation>
    </message>
</context>
<context>
    <name>TfrmPreference</name>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Small Size</source>
        <translation>Kleine Größe</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Volle Größe</translation>
    </message>
    <message>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <source>The higher the quality, the better the picture and the larger the JPG file.</source>
        <translation>Je höher die Qualität, desto besser das Bild und desto größer die JPG-Datei.</translation>
    </message>
    <message>
        <source>Jpg Compression Quality:</source>
        <translation>JPG-Kompressionsqualität:</translation>
    </message>
    <message>
        <source>(The higher the value, the better the image quality.)</source>
        <translation>(Je höher der Wert, desto besser die Bildqualität.)</translation>
    </message>
    <message>
        <source>Snapshot folder:</source>
        <translation>Ordner für Schnappschüsse:</translation>
    </message>
    <message>
        <source>Snapshot size:</source>
        <translation>Größe der Schnappschüsse:</translation>
    </message>
    <message>
        <source>Snapshot format:</source>
        <translation>Format der Schnappschüsse:</translation>
    </message>
    <message>
        <source>Work priority</source>
        <translation>Priorität der Umwandlung</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Niedriger</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Am niedrigsten</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Shut down computer after conversion</source>
        <translation>Nach der Umwandlung den Computer herunterfahren</translation>
    </message>
    <message>
        <source>Open the output folder after conversion</source>
        <translation>Nach der Umwandlung den Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>Schnappschuss speichern</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Aktuelle Zeit:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Ausgabeoptionen</translation>
    </message>
    <message>
        <source>Video Options</source>
        <translation>Video-Optionen</translation>
    </message>
    <message>
        <source>Frame Size:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <source>BitRate (Kbps):</source>
        <translation>Bitrate (kbit/s):</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encoder:</translation>
    </message>
    <message>
        <source>FrameRate (Fps):</source>
        <translation>Bildrate (fps):</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Audio Options</source>
        <translation>Audio-Optionen</translation>
    </message>
    <message>
        <source>SampleRate (Hz):</source>
        <translation>Abtastrate (Hz):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>Please enter numerical.</source>
        <translation>Bitte geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>Input Error!</source>
        <translation>Eingabefehler!</translation>
    </message>
</context>
<context>
    <name>TfrmTrim</name>
    <message>
        <source>Trim</source>
        <translation>Kürzen</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Trim Start: </source>
        <translation>Beginn: </translation>
    </message>
    <message>
        <source>Trim End: </source>
        <translation>Ende: </translation>
    </message>
</context>
<context>
    <name>TfrmWaterMark</name>
    <message>
        <source>Water Mark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Horizontal Position:</source>
        <translation>Waagrechte Position:</translation>
    </message>
    <message>
        <source>Vertical Position:</source>
        <translation>Senkrechte Position:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparenz:</translation>
    </message>
    <message>
        <source>Font background color</source>
        <translation>Hintergrundfarbe der Schrift</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Font Color:</source>
        <translation>Schriftfarbe:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <source>Font Size:</source>
        <translation>Schriftgröße:</translation>
    </message>
    <message>
        <source>Font Style:</source>
        <translation>Schriftstil:</translation>
    </message>
    <message>
        <source>(empty text)</source>
        <translation>(leerer Text)</translation>
    </message>
    <message>
        <source>no picture was chosen</source>
        <translation>es wurde kein Bild gewählt</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)</source>
        <translation>Bitmap-Dateien (*.bmp)</translation>
    </message>
</context>
<context>
    <name>WaterMark</name>
    <message>
        <source>the file is gone</source>
        <translation>die Datei ist fort</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it holds no picture that can be read (%1)</source>
        <translation>sie enthält kein lesbares Bild (%1)</translation>
    </message>
</context>
<context>
    <name>WindowRules</name>
    <message>
        <source>The path </source>
        <translation>Der Pfad </translation>
    </message>
    <message>
        <source> is not a valid directory.</source>
        <translation> ist kein gültiger Ordner.</translation>
    </message>
    <message>
        <source>You login as </source>
        <translation>Sie sind angemeldet als </translation>
    </message>
    <message>
        <source> .You don&apos;t have permission to write to directory:</source>
        <translation>. Sie dürfen nicht in diesen Ordner schreiben: </translation>
    </message>
</context>
</TS>

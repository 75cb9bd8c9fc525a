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
    <name>BatchOutcome</name>
    <message>
        <source>100% (key frame)</source>
        <translation>100 % (Schlüsselbild)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Umgewandelt</translation>
    </message>
    <message>
        <source>converted %1 s of %2 s: the source may be damaged</source>
        <translation>%1 s von %2 s umgewandelt: Die Quelle ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>stopped before it was done</source>
        <translation>vor dem Ende angehalten</translation>
    </message>
    <message>
        <source>watermarks or effects were left out: </source>
        <translation>Wasserzeichen oder Effekte wurden weggelassen: </translation>
    </message>
    <message>
        <source>the file is gone</source>
        <translation>die Datei ist fort</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the file cannot be read (no permission)</source>
        <translation>die Datei kann nicht gelesen werden (keine Berechtigung)</translation>
    </message>
    <message>
        <source>the watermark picture %1: %2</source>
        <translation>das Wasserzeichenbild %1: %2</translation>
    </message>
    <message>
        <source>This file will not come out as set:

%1

Convert anyway?</source>
        <translation>Diese Datei wird nicht wie eingestellt umgewandelt:

%1

Trotzdem umwandeln?</translation>
    </message>
    <message numerus="yes">
        <source>These %n files will not come out as set:

%1

Convert anyway?</source>
        <translation>
            <numerusform>Diese %n Datei wird nicht wie eingestellt umgewandelt:

%1

Trotzdem umwandeln?</numerusform>
            <numerusform>Diese %n Dateien werden nicht wie eingestellt umgewandelt:

%1

Trotzdem umwandeln?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 file could not be converted</source>
        <translation>Nicht umgewandelt: %1 von %2 Datei</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files could not be converted</source>
        <translation>
            <numerusform>Nicht umgewandelt: %1 von %n Datei</numerusform>
            <numerusform>Nicht umgewandelt: %1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was converted with a warning</source>
        <translation>%1 wurde mit einer Warnung umgewandelt</translation>
    </message>
    <message numerus="yes">
        <source>%n were converted with a warning</source>
        <translation>
            <numerusform>%n wurde mit einer Warnung umgewandelt</numerusform>
            <numerusform>%n wurden mit einer Warnung umgewandelt</numerusform>
        </translation>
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
    <message>
        <source>it is no longer a media file that can be read</source>
        <translation>sie ist keine lesbare Mediendatei mehr</translation>
    </message>
</context>
<context>
    <name>EncoderChoice</name>
    <message>
        <source>the encoder &quot;%1&quot; is not available here; choose another one in the format&apos;s settings</source>
        <translation>der Encoder „%1“ ist hier nicht vorhanden; wählen Sie in den Ausgabeoptionen des Formats einen anderen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a video encoder; choose another one in the format&apos;s settings</source>
        <translation>„%1“ ist kein Video-Encoder; wählen Sie in den Ausgabeoptionen des Formats einen anderen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an audio encoder; choose another one in the format&apos;s settings</source>
        <translation>„%1“ ist kein Audio-Encoder; wählen Sie in den Ausgabeoptionen des Formats einen anderen</translation>
    </message>
    <message>
        <source>the container &quot;%1&quot; has no default video encoder here; name one in the format&apos;s settings</source>
        <translation>der Container „%1“ hat hier keinen vorgegebenen Video-Encoder; nennen Sie einen in den Ausgabeoptionen des Formats</translation>
    </message>
    <message>
        <source>the container &quot;%1&quot; has no default audio encoder here; name one in the format&apos;s settings</source>
        <translation>der Container „%1“ hat hier keinen vorgegebenen Audio-Encoder; nennen Sie einen in den Ausgabeoptionen des Formats</translation>
    </message>
</context>
<context>
    <name>EngineLog</name>
    <message>
        <source>the disk is full: free some space and convert it again</source>
        <translation>der Datenträger ist voll: Schaffen Sie Platz und wandeln Sie die Datei erneut um</translation>
    </message>
    <message>
        <source>the folder cannot be written: choose another output folder</source>
        <translation>in den Ordner kann nicht geschrieben werden: Wählen Sie einen anderen Ausgabeordner</translation>
    </message>
    <message>
        <source>the folder does not exist: choose another output folder</source>
        <translation>den Ordner gibt es nicht: Wählen Sie einen anderen Ausgabeordner</translation>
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
    <name>FFmpegPtr</name>
    <message>
        <source>there is no decoder for its %1 streams</source>
        <translation>für ihre %1-Datenströme gibt es keinen Decoder</translation>
    </message>
    <message>
        <source>the %1 decoder cannot be opened (FFmpeg: %2)</source>
        <translation>der Decoder %1 kann nicht geöffnet werden (FFmpeg: %2)</translation>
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
    <name>FileList</name>
    <message>
        <source>it is not a video or audio file that can be read (a file cut off while it was written may lack its index)</source>
        <translation>sie ist keine lesbare Video- oder Audiodatei (einer Datei, die beim Schreiben abgebrochen wurde, fehlt vielleicht ihr Index)</translation>
    </message>
    <message>
        <source>This file could not be read and was not added:

%1</source>
        <translation>Diese Datei konnte nicht gelesen werden und wurde nicht hinzugefügt:

%1</translation>
    </message>
    <message numerus="yes">
        <source>These %n files could not be read and were not added:

%1</source>
        <translation>
            <numerusform>Diese %n Datei konnte nicht gelesen werden und wurde nicht hinzugefügt:

%1</numerusform>
            <numerusform>Diese %n Dateien konnten nicht gelesen werden und wurden nicht hinzugefügt:

%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilterGraph</name>
    <message>
        <source>the filter input cannot be set up</source>
        <translation>der Eingang der Filter kann nicht eingerichtet werden</translation>
    </message>
    <message>
        <source>the filter output cannot be set up</source>
        <translation>der Ausgang der Filter kann nicht eingerichtet werden</translation>
    </message>
    <message>
        <source>the filters cannot be linked</source>
        <translation>die Filter können nicht verbunden werden</translation>
    </message>
    <message>
        <source>the filter chain &quot;%1&quot; is not valid</source>
        <translation>die Filterkette „%1“ ist ungültig</translation>
    </message>
    <message>
        <source>the filter chain &quot;%1&quot; cannot be applied</source>
        <translation>die Filterkette „%1“ kann nicht angewandt werden</translation>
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
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Letterbox</translation>
    </message>
    <message>
        <source>Pan and Scan</source>
        <translation>Pan &amp; Scan</translation>
    </message>
</context>
<context>
    <name>FrameHook</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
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
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Kommazahl</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division durch null</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no quality level (high, medium or small)</source>
        <translation>„%1“ ist keine Qualitätsstufe (high, medium oder small)</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <source>no free temporary name</source>
        <translation>kein freier vorläufiger Name</translation>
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
    <name>SavedList</name>
    <message numerus="yes">
        <source>Vintra did not close properly last time. Restore the list it had (%n files, with their crop, effects, trim and watermarks)?</source>
        <translation>
            <numerusform>Vintra wurde beim letzten Mal nicht richtig beendet. Die Liste von damals wiederherstellen (%n Datei, mit Zuschnitt, Effekten, Kürzung und Wasserzeichen)?</numerusform>
            <numerusform>Vintra wurde beim letzten Mal nicht richtig beendet. Die Liste von damals wiederherstellen (%n Dateien, mit Zuschnitt, Effekten, Kürzung und Wasserzeichen)?</numerusform>
        </translation>
    </message>
    <message>
        <source>Vintra did not close properly last time. Restore the list it had (1 file, with its crop, effects, trim and watermarks)?</source>
        <translation>Vintra wurde beim letzten Mal nicht richtig beendet. Die Liste von damals wiederherstellen (1 Datei, mit Zuschnitt, Effekten, Kürzung und Wasserzeichen)?</translation>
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
    <message>
        <source>Raw video</source>
        <translation>Rohvideo</translation>
    </message>
    <message>
        <source>Start will refuse this file: </source>
        <translation>Start wird diese Datei ablehnen: </translation>
    </message>
    <message>
        <source>Picture copied (no re-encoding) %1×%2</source>
        <translation>Bild kopiert (ohne Neukodierung) %1×%2</translation>
    </message>
    <message>
        <source> from the key frame before the trim start</source>
        <translation> ab dem Schlüsselbild vor dem Beginn der Kürzung</translation>
    </message>
    <message>
        <source>size depends on the source</source>
        <translation>Größe hängt von der Quelle ab</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>high</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>medium</source>
        <translation>mittel</translation>
    </message>
    <message>
        <source>small</source>
        <translation>klein</translation>
    </message>
    <message>
        <source> quality %1</source>
        <translation> Qualität %1</translation>
    </message>
    <message>
        <source> (CRF %1)</source>
        <translation> (CRF %1)</translation>
    </message>
    <message>
        <source>size depends on the picture</source>
        <translation>Größe hängt vom Bild ab</translation>
    </message>
    <message>
        <source>sound copied (no re-encoding)</source>
        <translation>Ton kopiert (ohne Neukodierung)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source> lossless</source>
        <translation> verlustfrei</translation>
    </message>
    <message>
        <source>size depends on the sound</source>
        <translation>Größe hängt vom Ton ab</translation>
    </message>
    <message>
        <source>This format copies the picture without re-encoding: the converted part starts at the key frame at or before Trim Start.</source>
        <translation>Dieses Format kopiert das Bild ohne Neukodierung: Der umgewandelte Teil beginnt am Schlüsselbild am oder vor dem Beginn der Kürzung.</translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <source>Cannot create file &quot;%1&quot;. The picture could not be encoded.</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. Das Bild konnte nicht kodiert werden.</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. %2</translation>
    </message>
</context>
<context>
    <name>StreamCopy</name>
    <message>
        <source>; choose a video encoder instead of Copy</source>
        <translation>; wählen Sie einen Video-Encoder statt Kopieren</translation>
    </message>
    <message>
        <source>copy: picture adjustments and watermarks need re-encoding</source>
        <translation>Kopieren: Bildanpassungen und Wasserzeichen brauchen eine Neukodierung</translation>
    </message>
    <message>
        <source>copy: cropping needs re-encoding</source>
        <translation>Kopieren: Zuschneiden braucht eine Neukodierung</translation>
    </message>
    <message>
        <source>copy: a different picture size needs re-encoding</source>
        <translation>Kopieren: Eine andere Bildgröße braucht eine Neukodierung</translation>
    </message>
    <message>
        <source>copy: a volume change needs re-encoding; choose an audio encoder instead of Copy</source>
        <translation>Kopieren: Eine Änderung der Lautstärke braucht eine Neukodierung; wählen Sie einen Audio-Encoder statt Kopieren</translation>
    </message>
    <message>
        <source>copy: %1 cannot hold %2 sound; choose AAC or another format</source>
        <translation>Kopieren: %1 kann keinen %2-Ton aufnehmen; wählen Sie AAC oder ein anderes Format</translation>
    </message>
    <message>
        <source>copy: %1 cannot hold %2 video; choose H.264 or another format</source>
        <translation>Kopieren: %1 kann kein %2-Video aufnehmen; wählen Sie H.264 oder ein anderes Format</translation>
    </message>
    <message>
        <source>Copied without re-encoding: starts at the key frame %1 s before the trim start</source>
        <translation>Ohne Neukodierung kopiert: beginnt am Schlüsselbild %1 s vor dem Beginn der Kürzung</translation>
    </message>
</context>
<context>
    <name>TEditorButtons</name>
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
    <message>
        <source>Play (Space)</source>
        <translation>Abspielen (Leertaste)</translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation>Pause (Leertaste)</translation>
    </message>
    <message>
        <source>The time of the picture shown. Space plays and pauses; comma and full stop step one picture back and forward, and so do the arrow keys while paused</source>
        <translation>Die Zeit des gezeigten Bildes. Die Leertaste spielt ab und hält an; Komma und Punkt gehen ein Bild zurück und vor, angehalten auch die Pfeiltasten</translation>
    </message>
</context>
<context>
    <name>TFileAdder</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Dateien werden hinzugefügt …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
    <name>TWmAnchorPanel</name>
    <message>
        <source>Hold the watermark at the top left of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen oben links im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the top of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen oben im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the top right of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen oben rechts im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the left of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen links im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the centre of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen in der Mitte des Bildes halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the right of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen rechts im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the bottom left of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen unten links im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the bottom of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen unten im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source>Hold the watermark at the bottom right of the picture, the margin away from the edges (click again to let it go)</source>
        <translation>Das Wasserzeichen unten rechts im Bild halten, mit dem Abstand zu den Rändern (zum Lösen erneut klicken)</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Pixels of the picture between a held watermark and the edges</source>
        <translation>Bildpunkte zwischen einem gehaltenen Wasserzeichen und den Rändern</translation>
    </message>
    <message>
        <source>Anchor:</source>
        <translation>Anker:</translation>
    </message>
    <message>
        <source>Margin:</source>
        <translation>Abstand:</translation>
    </message>
</context>
<context>
    <name>TWmFontSize</name>
    <message>
        <source>points</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>% of picture height</source>
        <translation>% der Bildhöhe</translation>
    </message>
    <message>
        <source>Points keep the text one size; a share of the picture&apos;s height makes it as tall on every picture size</source>
        <translation>In Punkt bleibt der Text immer gleich groß; als Anteil der Bildhöhe ist er bei jeder Bildgröße gleich hoch</translation>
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
    <message>
        <source>Type h:mm:ss or seconds (whole seconds count)</source>
        <translation>h:mm:ss oder Sekunden eingeben (ganze Sekunden zählen)</translation>
    </message>
    <message>
        <source>Here</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Start at the picture shown</source>
        <translation>Beim gezeigten Bild beginnen</translation>
    </message>
    <message>
        <source>End at the picture shown</source>
        <translation>Beim gezeigten Bild enden</translation>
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
    <name>TfrmBatchSummary</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Conversion finished with problems</source>
        <translation>Umwandlung mit Problemen beendet</translation>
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
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Pixels of the video cut off at this edge (an even number)</source>
        <translation>Bildpunkte des Videos, die an diesem Rand abgeschnitten werden (eine gerade Zahl)</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>As the output</source>
        <translation>Wie die Ausgabe</translation>
    </message>
    <message>
        <source>The shape the crop keeps</source>
        <translation>Das Seitenverhältnis, das der Zuschnitt behält</translation>
    </message>
    <message>
        <source>Find black bars</source>
        <translation>Schwarze Balken finden</translation>
    </message>
    <message>
        <source>Look at a few pictures across the file and crop the black bars they share</source>
        <translation>Einige Bilder aus der ganzen Datei ansehen und die schwarzen Balken abschneiden, die sie gemeinsam haben</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>Verhältnis:</translation>
    </message>
    <message>
        <source>Drag the rectangle or its handles on the picture, or type the margins.</source>
        <translation>Ziehen Sie das Rechteck oder seine Griffe auf dem Bild, oder geben Sie die Ränder ein.</translation>
    </message>
    <message>
        <source>Looking for black bars…</source>
        <translation>Schwarze Balken werden gesucht …</translation>
    </message>
    <message>
        <source>No picture of the file could be read to look for black bars.</source>
        <translation>Kein Bild der Datei konnte gelesen werden, um schwarze Balken zu suchen.</translation>
    </message>
    <message>
        <source>No black bars found.</source>
        <translation>Keine schwarzen Balken gefunden.</translation>
    </message>
    <message>
        <source>Black bars found and cropped: %1 px at the top, %2 at the bottom, %3 at the left, %4 at the right.</source>
        <translation>Schwarze Balken gefunden und abgeschnitten: %1 px oben, %2 unten, %3 links, %4 rechts.</translation>
    </message>
    <message>
        <source>Output picture: %1 × %2</source>
        <translation>Ausgabebild: %1 × %2</translation>
    </message>
    <message>
        <source> — the output format stretches the crop (%1 × %2) wider by %3 %: choose the ratio &quot;As the output&quot; to keep its shape</source>
        <translation> – das Format streckt den Zuschnitt (%1 × %2) um %3 % in die Breite; „Wie die Ausgabe“ behält seine Form</translation>
    </message>
    <message>
        <source> — the output format stretches the crop (%1 × %2) taller by %3 %: choose the ratio &quot;As the output&quot; to keep its shape</source>
        <translation> – das Format streckt den Zuschnitt (%1 × %2) um %3 % in die Höhe; „Wie die Ausgabe“ behält seine Form</translation>
    </message>
    <message>
        <source> (the crop, %1 × %2, fitted in by the output format)</source>
        <translation> (der Zuschnitt, %1 × %2, vom Ausgabeformat eingepasst)</translation>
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
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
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
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Files converted at once:</source>
        <translation>Gleichzeitig umgewandelte Dateien:</translation>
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
    <message>
        <source>Converting now</source>
        <translation>Wird gerade umgewandelt</translation>
    </message>
    <message>
        <source>Click a file to see its picture</source>
        <translation>Klicken Sie auf eine Datei, um ihr Bild zu sehen</translation>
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
        <source>Trim Start: </source>
        <translation>Beginn: </translation>
    </message>
    <message>
        <source>Trim End: </source>
        <translation>Ende: </translation>
    </message>
    <message>
        <source>&amp;Loop</source>
        <translation>&amp;Schleife</translation>
    </message>
    <message>
        <source>Drag the thumbs to mark the part to convert. Click a thumb to mark it: the arrow keys then move it one picture (with Shift, one second)</source>
        <translation>Ziehen Sie die Regler, um den umzuwandelnden Teil zu markieren. Klicken Sie einen Regler an, um ihn zu wählen: Die Pfeiltasten bewegen ihn dann um ein Bild (mit Umschalt um eine Sekunde)</translation>
    </message>
    <message>
        <source>The time of the first picture kept: type h:mm:ss.mmm or seconds</source>
        <translation>Die Zeit des ersten behaltenen Bildes: h:mm:ss.mmm oder Sekunden eingeben</translation>
    </message>
    <message>
        <source>Where the last picture kept ends: type h:mm:ss.mmm or seconds</source>
        <translation>Wo das letzte behaltene Bild endet: h:mm:ss.mmm oder Sekunden eingeben</translation>
    </message>
    <message>
        <source>Play the marked part again and again instead of pausing at its end</source>
        <translation>Den markierten Teil immer wieder abspielen, statt an seinem Ende anzuhalten</translation>
    </message>
    <message>
        <source>Set start</source>
        <translation>Beginn setzen</translation>
    </message>
    <message>
        <source>Start at the picture shown (I)</source>
        <translation>Beim gezeigten Bild beginnen (I)</translation>
    </message>
    <message>
        <source>Set end</source>
        <translation>Ende setzen</translation>
    </message>
    <message>
        <source>End after the picture shown (O)</source>
        <translation>Nach dem gezeigten Bild enden (O)</translation>
    </message>
    <message>
        <source>Space: play or pause · comma, full stop: one picture back, forward · I, O: set start, end at the picture shown</source>
        <translation>Leertaste: abspielen oder anhalten · Komma, Punkt: ein Bild zurück, vor · I, O: Beginn, Ende beim gezeigten Bild setzen</translation>
    </message>
    <message>
        <source>Cannot play this file: </source>
        <translation>Diese Datei kann nicht abgespielt werden: </translation>
    </message>
    <message>
        <source>Not a time: type h:mm:ss.mmm or seconds, such as 0:01:30.5 or 90.5.</source>
        <translation>Keine Zeit: Geben Sie h:mm:ss.mmm oder Sekunden ein, etwa 0:01:30.5 oder 90.5.</translation>
    </message>
    <message>
        <source>Keeps %1</source>
        <translation>Behält %1</translation>
    </message>
    <message numerus="yes">
        <source>: pictures %1 to %2 (%n pictures)</source>
        <translation>
            <numerusform>: Bilder %1 bis %2 (%n Bild)</numerusform>
            <numerusform>: Bilder %1 bis %2 (%n Bilder)</numerusform>
        </translation>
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
        <translation>+ Text</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>+ Bild</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Auf</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Ab</translation>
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
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>The left edge in picture pixels: type a number and press Enter</source>
        <translation>Der linke Rand in Bildpunkten: Zahl eingeben und Eingabetaste drücken</translation>
    </message>
    <message>
        <source>The top edge in picture pixels: type a number and press Enter</source>
        <translation>Der obere Rand in Bildpunkten: Zahl eingeben und Eingabetaste drücken</translation>
    </message>
    <message>
        <source>Cannot use &quot;%1&quot; as a watermark picture: %2</source>
        <translation>„%1“ kann nicht als Wasserzeichenbild verwendet werden: %2</translation>
    </message>
    <message>
        <source>Add Text</source>
        <comment>the text a new watermark row starts with</comment>
        <translation>Text hinzufügen</translation>
    </message>
</context>
<context>
    <name>Transcoder</name>
    <message>
        <source>Nothing could be converted from %1: no sound or picture could be decoded in the part to convert; the file may be damaged</source>
        <translation>Aus %1 konnte nichts umgewandelt werden: Im umzuwandelnden Teil ließ sich weder Ton noch Bild dekodieren; die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>Cannot finish writing %1</source>
        <translation>%1 kann nicht fertig geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: the input format &quot;%2&quot; is unknown</source>
        <translation>%1 kann nicht geöffnet werden: Das Eingabeformat „%2“ ist unbekannt</translation>
    </message>
    <message>
        <source>Cannot open %1: the file no longer exists</source>
        <translation>%1 kann nicht geöffnet werden: Die Datei gibt es nicht mehr</translation>
    </message>
    <message>
        <source>Cannot open %1: the file cannot be read; check its permissions</source>
        <translation>%1 kann nicht geöffnet werden: Die Datei ist nicht lesbar; prüfen Sie ihre Berechtigungen</translation>
    </message>
    <message>
        <source>Cannot open %1: it is not a media file that can be read, or it is damaged</source>
        <translation>%1 kann nicht geöffnet werden: Die Datei ist keine lesbare Mediendatei oder ist beschädigt</translation>
    </message>
    <message>
        <source>Cannot read the streams of %1: the file may be damaged</source>
        <translation>Die Datenströme von %1 können nicht gelesen werden: Die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>No output file was set for %1</source>
        <translation>Für %1 wurde keine Ausgabedatei festgelegt</translation>
    </message>
    <message>
        <source>The output file %1 would replace its own source: choose another output folder</source>
        <translation>Die Ausgabedatei %1 würde ihre eigene Quelle ersetzen: Wählen Sie einen anderen Ausgabeordner</translation>
    </message>
    <message>
        <source>Cannot convert %1: the output format &quot;%2&quot; is unknown</source>
        <translation>%1 kann nicht umgewandelt werden: Das Ausgabeformat „%2“ ist unbekannt</translation>
    </message>
    <message>
        <source>Cannot convert %1: the extension of %2 does not tell an output format</source>
        <translation>%1 kann nicht umgewandelt werden: Die Endung von %2 nennt kein Ausgabeformat</translation>
    </message>
    <message>
        <source>%1 has no audio or video to convert</source>
        <translation>%1 enthält weder Ton noch Video zum Umwandeln</translation>
    </message>
    <message>
        <source>%1 has no video to convert</source>
        <translation>%1 enthält kein Video zum Umwandeln</translation>
    </message>
    <message>
        <source>%1 has no audio to convert</source>
        <translation>%1 enthält keinen Ton zum Umwandeln</translation>
    </message>
    <message>
        <source>DV needs a picture: %1 has no video</source>
        <translation>DV braucht ein Bild: %1 enthält kein Video</translation>
    </message>
    <message>
        <source>Cannot convert %1: %2</source>
        <translation>%1 kann nicht umgewandelt werden: %2</translation>
    </message>
    <message>
        <source>Cannot convert %1: it cannot be read again from its beginning</source>
        <translation>%1 kann nicht umgewandelt werden: Die Datei kann nicht erneut von vorn gelesen werden</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write %1: the %2 container does not take %3 with these settings; choose another format or encoder</source>
        <translation>%1 kann nicht geschrieben werden: Der Container %2 nimmt %3 mit diesen Einstellungen nicht auf; wählen Sie ein anderes Format oder einen anderen Encoder</translation>
    </message>
    <message>
        <source>Cannot convert %1: the encoder %2 does not accept these settings; choose another size, rate or encoder in the format&apos;s settings</source>
        <translation>%1 kann nicht umgewandelt werden: Der Encoder %2 nimmt diese Einstellungen nicht an; wählen Sie in den Ausgabeoptionen des Formats eine andere Größe, Rate oder einen anderen Encoder</translation>
    </message>
    <message>
        <source>Cannot convert %1: its picture size cannot be told; the file may be damaged</source>
        <translation>%1 kann nicht umgewandelt werden: Die Bildgröße der Datei ist nicht zu ermitteln; die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>Cannot convert %1: the frame rate &quot;%2&quot; is not a number</source>
        <translation>%1 kann nicht umgewandelt werden: Die Bildrate „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>Cannot convert %1: the frame size &quot;%2&quot; is not WIDTHxHEIGHT</source>
        <translation>%1 kann nicht umgewandelt werden: Die Bildgröße „%2“ hat nicht die Form BREITExHÖHE</translation>
    </message>
    <message>
        <source>Cannot convert the picture of %1: </source>
        <translation>Das Bild von %1 kann nicht umgewandelt werden: </translation>
    </message>
    <message>
        <source>Cannot convert %1: its sound format cannot be told; the file may be damaged</source>
        <translation>%1 kann nicht umgewandelt werden: Das Tonformat der Datei ist nicht zu ermitteln; die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>Cannot convert %1: its sound claims %2 samples a second; the file may be damaged</source>
        <translation>%1 kann nicht umgewandelt werden: Der Ton der Datei gibt %2 Abtastwerte je Sekunde an; die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>Cannot convert the sound of %1: </source>
        <translation>Der Ton von %1 kann nicht umgewandelt werden: </translation>
    </message>
    <message>
        <source>Cannot convert %1: the filters cannot finish</source>
        <translation>%1 kann nicht umgewandelt werden: Die Filter können nicht abschließen</translation>
    </message>
    <message>
        <source>Cannot convert the sound of %1</source>
        <translation>Der Ton von %1 kann nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>Cannot convert the picture of %1</source>
        <translation>Das Bild von %1 kann nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>Cannot convert %1: filtering failed</source>
        <translation>%1 kann nicht umgewandelt werden: Das Filtern ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot convert %1: encoding with %2 failed</source>
        <translation>%1 kann nicht umgewandelt werden: Das Kodieren mit %2 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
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
    <message>
        <source>Cannot draw the watermark picture &quot;%1&quot;: %2</source>
        <translation>Das Wasserzeichenbild „%1“ kann nicht gezeichnet werden: %2</translation>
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

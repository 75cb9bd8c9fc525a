<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchOutcome</name>
    <message>
        <source>A box is empty; each one needs a value.</source>
        <translation>Ein Feld ist leer; jedes braucht einen Wert.</translation>
    </message>
    <message numerus="yes">
        <source>%n were converted with a warning</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>

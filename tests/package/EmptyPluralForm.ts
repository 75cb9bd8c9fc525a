<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchOutcome</name>
    <message numerus="yes">
        <source>%n were converted with a warning</source>
        <translation>
            <numerusform>%n wurde mit einer Warnung umgewandelt</numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>

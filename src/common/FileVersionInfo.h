#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

/// The version information of a program file. Linux executables carry no
/// version block: the build writes the block's values into the program (all
/// files of one build share them), and the dates come from the file.
class TFileVersionInfo
{
public:
    /// Reads the information of the running program's file at once.
    TFileVersionInfo();

    QString DateiVersion() const { return FDateiVersion; }
    QString DateiBeschreibung() const { return FDateiBeschreibung; }
    QString DateiCopyright() const { return FDateiCopyright; }
    QString FirmenName() const { return FDateiFirma; }
    QString ProduktName() const { return FProduktName; }
    QString ProduktVersion() const { return FProduktVersion; }
    QString Datei_Name() const { return FDateiName; }
    /// When the file exists, takes it and reads again; otherwise keeps the
    /// previous file and values.
    void SetDatei_Name(const QString &fileName);
    QString Datei_SuchText() const { return FSuchText; }
    void SetDatei_SuchText(const QString &keys) { FSuchText = keys; }
    QDateTime Datum_erstellt() const { return FDatum1; }
    QDateTime Datum_geaendert() const { return FDatum2; }
    /// Lines "key=value" read, starting with "CharSet=...".
    QStringList VersionsInfos() const { return FSL; }

    void GetDateiVersionsInfo();

private:
    QString FDateiVersion, FDateiBeschreibung, FDateiCopyright, FDateiFirma, FSuchText, FDateiName, FProduktName,
        FProduktVersion;
    QStringList FSL;
    QDateTime FDatum1, FDatum2;
};

/// The file version of the running program ("10.0.0.0").
QString ProgramFileVersion();

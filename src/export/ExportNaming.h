#pragma once

// How the batch exports name their files, test for files already there,
// check a folder name the user types, and write the list file of a macro
// run. Paths use '/'; nothing here changes the process's current folder.

#include <QString>
#include <QStringList>

/// A hanger mark made fit for a file name: the double quote, * / : < > ?
/// and \ become "_", and so does every control character (a line break
/// or tab in a mark would otherwise end up in the file name).
QString ExportSafeMark(const QString &mark);

/// The base of an output name: the safe mark when the user chose names by
/// hanger mark and the mark is not empty, else the support key.
QString ExportBaseOf(const QString &safeMark, const QString &keyText, bool byMark);

/// The base of a macro file's name: the trimmed safe mark in upper case
/// when names go by hanger mark, else the support key.
QString MacroBaseOf(const QString &safeMark, const QString &keyText, bool byMark);

/// The folder joined with a file name.
QString ExportPath(const QString &folder, const QString &name);

/// True when the folder of `basePath` holds a file (not a folder) named
/// the file part of `basePath` followed by "." and any extension. Names
/// are compared literally, so "[" or "*" in a mark match only themselves.
bool FileWithBaseExists(const QString &basePath);

/// True when `name` can be made as one new folder inside the current one:
/// not empty, not "." or "..", none of the characters the folder edit
/// refuses (the double quote, * / : < > ? \) and no control character.
/// Pasted text such as "../x" or "a/b" is refused as a whole.
bool IsAcceptableNewFolderName(const QString &name);

/// The name of the list file of a macro run.
inline const QString ImportZofFileName = QStringLiteral("IMPORTZOF");

/// Writes the macro run's list file into `folder`: one line per written
/// macro file, Windows-1252 (a character the code page lacks becomes "?"),
/// CR LF after every line; an empty list gives an empty file. Replaces an
/// existing file; raises zapra::ETextFileError when it cannot be written.
void WriteImportZofList(const QString &folder, const QStringList &lines);

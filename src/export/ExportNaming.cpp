/*
 * Builds output names for the batch exports and checks names against the file system's rules. A
 * mark cleaned by ExportSafeMark can go to ExportBaseOf or MacroBaseOf, which choose between it
 * and the support key; ExportPath adds the folder, and FileWithBaseExists tests such a path
 * without its extension.
 */
#include "export/ExportNaming.h"

#include "common/FileUtils.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsControlCharacter(QChar c)
{
    // Covers the C0 range, DEL and the C1 range 0x80 to 0x9F.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

} // namespace

QString ExportSafeMark(const QString &mark)
{
    QString result = SafeFileName(mark);
    for (QChar &c : result)
        if (IsControlCharacter(c))
            c = QLatin1Char('_');
    return result;
}

QString ExportBaseOf(const QString &safeMark, const QString &keyText, bool byMark)
{
    return byMark && !safeMark.isEmpty() ? safeMark : keyText;
}

QString MacroBaseOf(const QString &safeMark, const QString &keyText, bool byMark)
{
    return byMark ? safeMark.trimmed().toUpper() : keyText;
}

QString ExportPath(const QString &folder, const QString &name)
{
    return AppendBackslash(folder) + name;
}

bool FileWithBaseExists(const QString &basePath)
{
    const QFileInfo base(basePath);
    // The dot belongs to the prefix, so "A1" matches "A1.DXF" but not "A10.DXF".
    const QString prefix = base.fileName() + QLatin1Char('.');
    const QDir folder = base.dir();
    // Hidden and system files are listed too, since they also occupy a name.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name.startsWith(prefix, Qt::CaseSensitive))
            return true;
    return false;
}

bool IsAcceptableNewFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (IsControlCharacter(c))
            return false;
        switch (c.unicode()) {
        case u'"': case u'*': case u'/': case u':': case u'<': case u'>': case u'?': case u'\\':
            return false;
        default:
            break;
        }
    }
    return true;
}

void WriteImportZofList(const QString &folder, const QStringList &lines)
{
    zapra::SaveTextFileLines(ExportPath(folder, ImportZofFileName), lines, zapra::TTextEncoding::Windows1252);
}

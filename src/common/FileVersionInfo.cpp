/*
 * Builds a list of "key=value" lines from values compiled into the program, then fills the single
 * fields from that list. A key missing from the search text therefore leaves its field empty. The
 * chosen file supplies only the two dates. New search keys take effect at the next
 * GetDateiVersionsInfo, which SetDatei_Name also runs for an existing file.
 */
#include "common/FileVersionInfo.h"

#include "common/ZapraVersion.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The version block every program file of this build carries.
QString blockValue(const QString &key)
{
    static const QList<std::pair<const char *, const char *>> block = {
        {"CompanyName", ZAPRA_COMPANY_NAME},
        {"FileDescription", ZAPRA_FILE_DESCRIPTION},
        {"FileVersion", ZAPRA_FILE_VERSION},
        {"InternalName", ZAPRA_INTERNAL_NAME},
        {"LegalCopyright", ZAPRA_LEGAL_COPYRIGHT},
        {"OriginalFilename", ZAPRA_INTERNAL_NAME},
        {"ProductName", ZAPRA_PRODUCT_NAME},
        {"ProductVersion", ZAPRA_PRODUCT_VERSION},
    };
    for (const auto &[k, v] : block)
        if (key == QLatin1String(k))
            return QString::fromUtf8(v);
    return {};
}

QString valueOf(const QStringList &lines, const QString &key)
{
    // The "=" keeps a key from matching a longer one: "File" does not find "FileVersion=".
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

// Converts to UTC and cuts to whole seconds without rounding: 12:00:05.678 becomes 12:00:05.000.
QDateTime withoutMilliseconds(QDateTime t)
{
    t = t.toUTC();
    return t.addMSecs(-t.time().msec());
}

} // namespace

TFileVersionInfo::TFileVersionInfo()
    : FSuchText(QStringLiteral("CompanyName,FileDescription,FileVersion,InternalName,LegalCopyright,LegalTrademarks,"
                               "OriginalFilename,ProductName,ProductVersion,Comments"))
    , FDateiName(QCoreApplication::applicationFilePath())
{
    GetDateiVersionsInfo();
}

void TFileVersionInfo::SetDatei_Name(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    // The absolute path keeps later reads on the same file if the working directory changes.
    FDateiName = QFileInfo(fileName).absoluteFilePath();
    GetDateiVersionsInfo();
}

void TFileVersionInfo::GetDateiVersionsInfo()
{
    FSL.clear();
    // Language 0409 (US English), code page 04E4 (1252).
    FSL << QStringLiteral("CharSet=040904E4");
    for (const QString &key : FSuchText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString value = blockValue(key.trimmed());
        // Keys without a value get no line; of the default keys these are LegalTrademarks and
        // Comments, which the block lacks.
        if (!value.isEmpty())
            FSL << key.trimmed() + QLatin1Char('=') + value;
    }
    FDateiBeschreibung = valueOf(FSL, QStringLiteral("FileDescription"));
    FDateiCopyright = valueOf(FSL, QStringLiteral("LegalCopyright"));
    FDateiFirma = valueOf(FSL, QStringLiteral("CompanyName"));
    FDateiVersion = valueOf(FSL, QStringLiteral("FileVersion"));
    FProduktName = valueOf(FSL, QStringLiteral("ProductName"));
    FProduktVersion = valueOf(FSL, QStringLiteral("ProductVersion"));
    const QFileInfo info(FDateiName);
    // Not every file system records a birth time; the substitute, the metadata change time, also
    // moves when permissions change.
    FDatum1 = withoutMilliseconds(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
    FDatum2 = withoutMilliseconds(info.lastModified());
}

QString ProgramFileVersion()
{
    return QString::fromUtf8(ZAPRA_FILE_VERSION);
}

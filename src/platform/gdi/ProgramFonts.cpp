/*
 * Loads the bundled font files into Qt's font database and maps face names to the families that
 * paint them. The load runs once and its result is kept for later callers.
 */
#include "platform/gdi/ProgramFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <mutex>

namespace zapra::gdi {

namespace {

const QString monoFamily = QStringLiteral("Liberation Mono");
const QString sansFamily = QStringLiteral("Liberation Sans");

bool registerFonts()
{
    const QDir folder(QStringLiteral(ZAPRA_PROGRAM_FONT_DIR));
    QStringList families;
    for (const QString &family : {QStringLiteral("LiberationMono"), QStringLiteral("LiberationSans")}) {
        for (const QString &style :
             {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("BoldItalic")}) {
            const int id = QFontDatabase::addApplicationFont(folder.filePath(family + u'-' + style + QStringLiteral(".ttf")));
            // A file that fails to load gives a negative id and is skipped; the result depends on
            // both families turning up, not on all eight files.
            if (id >= 0)
                families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    return families.contains(monoFamily) && families.contains(sansFamily);
}

} // namespace

bool loadProgramFonts()
{
    static std::once_flag once;
    static bool loaded = false;
    // Concurrent first callers wait here until registration ends. A false result is kept too, so a
    // failed load is not retried.
    std::call_once(once, [] { loaded = registerFonts(); });
    return loaded;
}

QString familyForFace(const std::string &face)
{
    const QString name = QString::fromStdString(face);
    if (name.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0)
        return monoFamily;
    if (name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        return sansFamily;
    return name;
}

} // namespace zapra::gdi

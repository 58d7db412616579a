/*
 * Finds pictures by name through the Qt search path "bitmaps" and checks lists of such names. Both
 * jobs share one character test, but they answer a bad name differently: the lookup returns a null
 * pixmap, the list check throws. The resource folder is registered on first use, by whichever
 * lookup or folder call comes first.
 */
#include "TRAVIK_PACKAGE/TravikPictures.h"

#include "common/LanguageModules.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr TResStringRec SBadResourceName{
    62009, "Resource name allow only english letters, digits and underbar, but found in %d. string at pos %d char '%s' !"};

const QString SearchPrefix = QStringLiteral("bitmaps");

void EnsureResourceFolder()
{
    // The static initialiser runs once per process; a plain call to addSearchPath each time would
    // append the same folder again and again.
    static const bool added = [] {
        QDir::addSearchPath(SearchPrefix, QStringLiteral(":/bitmaps"));
        return true;
    }();
    (void)added;
}

bool IsNameChar(QChar c)
{
    // Compares code units, because QChar::isLetter would also accept letters outside ASCII such as
    // "é".
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
}

/// Replaces the first `placeholder` of a format text by `value`.
void FillFirst(QString &format, const QString &placeholder, const QString &value)
{
    const qsizetype at = format.indexOf(placeholder);
    if (at >= 0)
        format.replace(at, placeholder.size(), value);
}

} // namespace

QPixmap LoadBitmapResource(const QString &name)
{
    EnsureResourceFolder();
    if (name.isEmpty())
        return {};
    // Slashes, dots and colons are turned away here, so a name cannot add a path of its own to the
    // file name built below.
    for (const QChar c : name)
        if (!IsNameChar(c))
            return {};
    for (const char *extension : {".png", ".bmp"}) {
        const QString file = SearchPrefix + QLatin1Char(':') + name + QLatin1String(extension);
        if (QFileInfo::exists(file)) {
            QPixmap pixmap(file);
            // A file that exists but cannot be decoded gives a null pixmap; the loop then goes on
            // to the next extension.
            if (!pixmap.isNull())
                return pixmap;
        }
    }
    return {};
}

void AddBitmapResourceFolder(const QString &folder)
{
    EnsureResourceFolder();
    QStringList paths = QDir::searchPaths(SearchPrefix);
    // setSearchPaths replaces the whole list, so the present one is read first and extended at the
    // front.
    paths.prepend(folder);
    QDir::setSearchPaths(SearchPrefix, paths);
}

QStringList CheckedPictureResourceNames(const QStringList &names)
{
    QStringList result;
    for (int n = 0; n < names.size(); ++n) {
        const QString name = names.at(n).trimmed();
        for (int pos = 0; pos < name.size(); ++pos) {
            if (IsNameChar(name.at(pos)))
                continue;
            QString message = LoadResString(SBadResourceName);
            // Each call uses up the first placeholder left, so the order matters: for "AB", "C-D"
            // the message names string 2 and position 2. Positions count in the trimmed name.
            FillFirst(message, QStringLiteral("%d"), QString::number(n + 1));
            FillFirst(message, QStringLiteral("%d"), QString::number(pos + 1));
            FillFirst(message, QStringLiteral("%s"), name.at(pos));
            throw std::invalid_argument(message.toStdString());
        }
        result << name;
    }
    return result;
}

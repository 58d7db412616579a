#pragma once

// Whether a text a German session shows reads English: the check of a
// German session (tests/shell/tst_EnglishSession.cpp, GermanSession). A text
// reads English when
// - it is, whole, an English text of the program (an English reading of a
//   resource string, a window's own text) that the German module gives
//   otherwise;
// - it holds a word of EnglishWords() or a word of the program's English
//   texts that no German text of the program holds.
// Names that stay as they are in every language (the product's names,
// programs, file kinds, units) are a reviewed list (NamesThatStayInGerman).
// The program's English texts are read from the sources: every resource
// string's own text or its English module line, every window text the
// sources set with a literal, and the German module's [Texts] keys.

#include "support/GermanTexts.h"

namespace zapra::test {

/// Common English words of the program's windows (lower case): a text of a
/// German session holds none of them.
inline const QSet<QString> &EnglishWords()
{
    static const QSet<QString> words = [] {
        const char *const list[] = {
            "the", "of", "and", "or", "with", "without", "for", "to", "from", "by", "on", "at", "not", "all",
            "new", "open", "close", "save", "saved", "print", "prints", "file", "files", "drawing", "drawings",
            "select", "selection", "support", "supports", "hanger", "hangers", "list", "options", "settings",
            "project", "projects", "name", "number", "load", "loads", "weight", "price", "prices", "total",
            "cancel", "yes", "help", "exit", "edit", "delete", "copy", "read", "write", "show", "search", "next",
            "back", "previous", "user", "date", "customer", "part", "parts", "pipe", "clamp", "rod", "spring",
            "input", "output", "export", "view", "preview", "page", "catalog", "catalogue", "units", "metric",
            "imperial", "language", "modify", "summary", "design", "designer", "window", "please", "error",
            "warning", "information", "confirm", "retry", "ignore", "abort", "is", "are", "was", "has", "have",
            "this", "that", "these", "only", "none", "available", "current", "stored", "store", "store", "choose",
            "hot", "cold", "movement", "movements", "dimension", "dimensions", "description", "quantity",
            "material", "revision", "hide", "message", "session", "about", "history", "styles", "available",
            "include", "calculation", "point", "mark", "marks", "headroom", "insulation", "temperature",
            "diameter", "travel", "rate", "width", "height", "length", "steel", "beam", "nut", "nuts", "weld",
            "plate", "base", "constant", "rigid", "strut", "shock", "absorber", "sway", "brace", "guide",
            "configuration", "configurations", "specs", "specifications", "standard", "printer", "printing",
            "layout", "frame", "title", "block", "sheet", "sheets", "list", "lists", "mail", "send", "backup",
            "restore", "directory", "folder", "program", "start", "stop", "finish", "done", "reset", "apply",
            "default", "manual", "manually", "automatic", "automatically", "type", "types", "code", "order",
            "plant", "offer", "checked", "drawn", "approved", "unit", "value", "values", "field", "fields",
            "entry", "entries", "row", "rows", "column", "columns", "record", "records", "delete", "remove", "add",
            "insert", "change", "changes", "update", "upper", "lower", "top", "bottom", "left", "right", "connection"};
        QSet<QString> set;
        for (const char *w : list)
            set.insert(QString::fromUtf8(w));
        return set;
    }();
    return words;
}

/// Reviewed: words that stay as they are in a German session although an
/// English text has them too: the product's own names, programs, file
/// kinds, units, abbreviations (lower case).
inline const QSet<QString> &NamesThatStayInGerman()
{
    static const QSet<QString> names = [] {
        const char *const list[] = {
            // the product and the manufacturer
            "zapra", "travik", "stuvaro", "stuvarin", "caesar", "rohr",
            // programs, files and formats
            "ok", "pdf", "dxf", "csv", "txt", "xlsx", "xls", "excel", "zof", "itm", "erp", "zbf", "ascii", "sql",
            "firebird", "windows", "linux", "qt", "html", "www", "http", "https", "png", "z3d", "ini",
            // units, catalogues and technical abbreviations
            "kn", "mm", "lbs", "kg", "unc", "ptfe", "auto", "hd", "id", "nr", "pos", "vgb", "tgk", "eur", "usd",
            "in", "ft", "p", "x", "y", "z", "h", "hz", "hs", "bk", "hy", "c", "w", "e", "r", "l", "t", "a", "b", "d", "f",
            "max", "min", "nn", "std", "info", "alias", "demo", "version", "e-mail", "email", "internet", "web",
            "status", "system", "standard", "horizontal", "lateral", "axial", "minimum", "maximum", "tara",
            "temp", "rev", "dim", "mail",
            // standards and the programs the import reads from
            "asme", "en", "isogen", "intergraph", "sigma", "autopipe", "bentley", "ii",
            // the drawing window's show/clear switch, compared by its text
            "clr", "shw"};
        QSet<QString> set;
        for (const char *w : list)
            set.insert(QString::fromUtf8(w));
        return set;
    }();
    return names;
}

/// The texts the sources give windows with a literal: titles, labels,
/// buttons, group boxes, menus, actions, tool tips, choices, tabs.
inline QStringList WindowLiteralTexts(const QString &sourceDir)
{
    QStringList texts;
    static const QRegularExpression call(QStringLiteral(
        R"re((?:setText|setWindowTitle|setTitle|setToolTip|setStatusTip|addAction|addMenu|addItem|addTab|insertTab|setTabText|setPlaceholderText|showMessage|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|QAction|QToolButton)\s*\(\s*(?:[^()"]*,\s*)?QStringLiteral\(\s*("(?:[^"\\\n]|\\.)*")\s*\))re"));
    for (QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(source); m.hasNext();)
            texts << CppLiteralsText(m.next().captured(1));
    }
    texts.removeDuplicates();
    return texts;
}

/// The German module's [Texts]: a window's own text and its German.
inline QHash<QString, QString> ReadModuleWindowTexts(const QString &fileName)
{
    QHash<QString, QString> texts;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    bool inTexts = false;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'#') || trimmed.startsWith(u';') || trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            inTexts = trimmed.compare(QLatin1String("[Texts]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        qsizetype at = 0;
        while ((at = line.indexOf(u'=', at)) > 0 && line.at(at - 1) == u'\\')
            ++at;
        if (!inTexts || at <= 0)
            continue;
        QString key = line.left(at);
        key.replace(QLatin1String("\\="), QLatin1String("="));
        texts.insert(UnescapedModuleValue(key), UnescapedModuleValue(line.mid(at + 1)));
    }
    return texts;
}

/// The check itself, built from the modules, the program's own strings and
/// the window texts of the sources.
class TEnglishTexts
{
public:
    TEnglishTexts(const TModuleTexts &german, const QHash<QString, QString> &germanWindowTexts,
                  const TModuleTexts &english, const std::multimap<int, TOwnString> &own,
                  const QStringList &windowLiterals)
    {
        auto addWords = [](QSet<QString> &set, const QString &text) {
            for (const QString &w : TGermanTexts::Words(text))
                set.insert(w);
        };
        // The German words: every German text of the program.
        QSet<QString> germanTexts;
        for (const QString &text : german.strings) {
            addWords(fGermanWords, text);
            germanTexts.insert(TGermanTexts::Normalised(text));
        }
        for (const QString &text : german.forms)
            addWords(fGermanWords, text);
        for (const QString &text : germanWindowTexts) {
            addWords(fGermanWords, text);
            germanTexts.insert(TGermanTexts::Normalised(text));
        }
        // A German own text: one the English module gives otherwise, or one
        // with German words.
        const auto germanOwn = [&english](int id, const QString &text) {
            return (english.strings.contains(id) && english.strings.value(id) != text)
                   || !TGermanTexts::WhyByWordList(text).isEmpty();
        };
        for (const auto &[id, string] : own)
            if (germanOwn(id, string.text)) {
                addWords(fGermanWords, string.text);
                germanTexts.insert(TGermanTexts::Normalised(string.text));
            }
        // The English texts: English readings of the resource strings, the
        // windows' literals and the keys of [Texts].
        QStringList englishTexts;
        for (const QString &text : english.strings)
            englishTexts << text;
        for (const auto &[id, string] : own)
            if (!germanOwn(id, string.text))
                englishTexts << string.text;
        englishTexts << windowLiterals << germanWindowTexts.keys();
        for (const QString &text : englishTexts) {
            const QString normalised = TGermanTexts::Normalised(text);
            if (!normalised.isEmpty() && !germanTexts.contains(normalised) && !IsNameThatStays(text))
                fEnglishTexts.insert(normalised);
            for (const QString &w : TGermanTexts::Words(text))
                if (w.size() >= 3 && !fGermanWords.contains(w) && !NamesThatStayInGerman().contains(w)
                    && !WordsOfBothLanguages().contains(w))
                    fEnglishOnlyWords.insert(w);
        }
    }

    /// Why `text` reads English; empty when it does not.
    QString WhyEnglish(const QString &text) const
    {
        if (IsNameThatStays(text))
            return {};
        if (fEnglishTexts.contains(TGermanTexts::Normalised(text)))
            return QStringLiteral("an English text of the program");
        for (const QString &w : TGermanTexts::Words(text)) {
            if (NamesThatStayInGerman().contains(w))
                continue;
            if (EnglishWords().contains(w) && !fGermanWords.contains(w))
                return QStringLiteral("the English word \"%1\"").arg(w);
            if (fEnglishOnlyWords.contains(w))
                return QStringLiteral("the program's English word \"%1\"").arg(w);
        }
        return {};
    }

    /// A text of names only (no word outside the reviewed list).
    static bool IsNameThatStays(const QString &text)
    {
        const QStringList words = TGermanTexts::Words(text);
        return std::all_of(words.begin(), words.end(), [](const QString &w) { return NamesThatStayInGerman().contains(w); });
    }

private:
    QSet<QString> fGermanWords;
    QSet<QString> fEnglishTexts;
    QSet<QString> fEnglishOnlyWords;
};

} // namespace zapra::test

#pragma once

// Whether a text the program shows reads German: the check of an English
// session (tests/shell/tst_EnglishSession.cpp and the sheets' and DXF
// files' checks). A text reads German when
// - it is, whole, one of the German module's strings that no English text of
//   the program shares ("Typ", "Nr.", "Seite");
// - it holds one of the German words the program uses (GermanWords) or a
//   word of the German module's own strings that no English text of the
//   program holds;
// - it holds a German letter (ä ö ü ß).
// Names that stay as they are in every language (the product's names, part
// numbers, units) are a reviewed list (NamesThatStay). The program's own
// resource strings are read from the sources (every `{id, "text"}` pair of
// a TResStringRec), so a string added anywhere is checked too.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

namespace zapra::test {

/// The German words the program's own German texts use (lower case): a
/// text of an English session holds none of them.
inline const QSet<QString> &GermanWords()
{
    static const QSet<QString> words = [] {
        const char *const list[] = {
            // small words
            "von", "und", "oder", "nicht", "der", "das", "des", "dem", "ein", "eine", "einer", "eines", "ist", "sind",
            "wurde", "wurden", "werden", "wird", "mit", "ohne", "für", "fuer", "bei", "zur", "zum", "auf", "aus",
            "nach", "über", "ueber", "kein", "keine", "bitte", "bis", "bzw", "inkl", "sie", "alle", "ja", "nein",
            // boxes, menus and buttons
            "fehler", "warnung", "informationen", "bestätigen", "abbrechen", "schließen", "hilfe", "wiederholen",
            "ignorieren", "datei", "dateien", "speichern", "sichern", "drucken", "drucker", "ende", "beenden",
            "weiter", "zurück", "löschen", "loeschen", "ändern", "vorschau", "druckvorschau", "sortieren", "fertig",
            "kopieren", "exportieren", "textdatei", "daten", "auswahl", "auswählen", "eingabe", "eintrag", "sucht",
            "begriffe", "beginnend", "taste", "mausklick", "feld", "nummer", "doppelt", "vorhanden", "erhöhen",
            "initialisieren", "aufgetreten", "prüfen", "optionen", "fortfahren", "selektion", "projekt",
            "projektnummer", "zeichnungen", "zurücklesen", "erstellen",
            // columns, sheets and lists
            "anzahl", "anz", "beschreibung", "bezeichnung", "datum", "preis", "preise", "gewicht", "gewichte",
            "typ", "seite", "bearbeiter", "besteller", "geprueft", "geprüft", "haenger", "hänger", "halterung",
            "halterungen", "zeichnung", "zeichnungs", "zeich", "zchg", "zng", "kdn", "kunden", "werkstoff", "summe",
            "abmessung", "lfd", "nr", "erstellt", "anlage", "ges", "gesamt", "federrate", "federr", "vertikal",
            "blockierung", "ansicht", "nord", "ost", "süd", "weg", "daemm", "bestell", "kommissions", "angebots",
            "stückliste", "stueckliste", "enthaelt", "zusaetzliche", "artikel", "artikelnummer", "vorgewaehlt",
            "beruecksichtigung", "eigengewichten", "netto", "fracht", "verpackung", "ausschließlich", "zuzüglich",
            "aufschlag", "anfrage", "materialliste", "höhen", "kote",
            // options and import
            "einheitensystem", "rundnocken", "knaggen", "ausführung", "einfach", "lastreserve", "wegreserve",
            "einbaureserve", "konfiguration", "konfigurationen", "einstellungen", "spezifikationen",
            "zusatzleistungen", "katalog", "oberer", "unterer", "anschluß", "anschluss", "anschlußmaß",
            "gebäudeanschluß", "schellen", "rohrlager", "anschweißen", "senkrecht", "hängend", "grundplatte",
            "auflager", "aufgesetzte", "zulässige", "zulässiger", "seitenkraft", "kraftdifferenz", "eingabelast",
            "kaltlast", "lasteingaben", "kernteschnische", "kerntechnische", "lastgruppe", "arbeitsbereich",
            "werkseitig", "vormontieren", "blockieren", "zusatzanstrich", "gleitplatten", "wegbereichen",
            "stoßbremsen", "federhänger", "konstanthänger", "gelenkstreben", "abhebesicherung", "führung",
            "seitlicher", "traversen", "federhängertraversen", "sonderausführung", "geschweißte",
            // header fields of drawings
            "angebotsnummer", "feldbeschriftung", "feldinformation", "weitere", "informationsfelder", "firmenname",
            "zusatz"};
        QSet<QString> set;
        for (const char *w : list)
            set.insert(QString::fromUtf8(w));
        return set;
    }();
    return words;
}

/// Reviewed: words that stay as they are in an English session although a
/// German text has them too: the product's own names and the names of
/// things that are never translated (lower case).
inline const QSet<QString> &NamesThatStay()
{
    static const QSet<QString> names{QStringLiteral("zapra"),  QStringLiteral("travik"), QStringLiteral("stuvaro"),
                                     QStringLiteral("stuvarin"), QStringLiteral("rohr"), QStringLiteral("caesar"),
                                     QStringLiteral("alias"),  QStringLiteral("ptfe"),   QStringLiteral("unc")};
    return names;
}

/// Reviewed: words of the German module that are English words too
/// (lower case); only the word list above makes them German.
inline const QSet<QString> &WordsOfBothLanguages()
{
    static const QSet<QString> words{QStringLiteral("last"), QStringLiteral("hand"), QStringLiteral("rest"),
                                     QStringLiteral("bank"), QStringLiteral("halt"), QStringLiteral("fast")};
    return words;
}

/// A language module file read as text: its [Strings] by number and its
/// [Forms] texts by key.
struct TModuleTexts
{
    QHash<int, QString> strings;
    QHash<QString, QString> forms;
};

inline QString UnescapedModuleValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

inline TModuleTexts ReadModuleTexts(const QString &fileName)
{
    TModuleTexts texts;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    enum { None, Strings, Forms } section = None;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'#') || trimmed.startsWith(u';') || trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'[')) {
            section = trimmed.compare(QLatin1String("[Strings]"), Qt::CaseInsensitive) == 0 ? Strings
                      : trimmed.compare(QLatin1String("[Forms]"), Qt::CaseInsensitive) == 0 ? Forms
                                                                                            : None;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = UnescapedModuleValue(line.mid(eq + 1));
        if (section == Strings)
            texts.strings.insert(key.toInt(), value);
        else if (section == Forms)
            texts.forms.insert(key, value);
    }
    return texts;
}

/// One resource string of the program: its own text and the source file
/// that declares it.
struct TOwnString
{
    QString text;
    QString file;
};

/// The text of adjacent C++ string literals ("a" "b"), escapes resolved.
inline QString CppLiteralsText(const QString &literals)
{
    QString out;
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    for (auto it = literal.globalMatch(literals); it.hasNext();) {
        const QString body = it.next().captured(1);
        QByteArray bytes;
        auto flush = [&] {
            out += QString::fromUtf8(bytes);
            bytes.clear();
        };
        const QByteArray utf8 = body.toUtf8();
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char c = utf8.at(i);
            if (c != '\\' || i + 1 == utf8.size()) {
                bytes += c;
                continue;
            }
            const char e = utf8.at(++i);
            switch (e) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u': {
                flush();
                out += QChar(char16_t(QString::fromLatin1(utf8.mid(i + 1, 4)).toUInt(nullptr, 16)));
                i += 4;
                break;
            }
            default: bytes += e; break;
            }
        }
        flush();
    }
    return out;
}

/// Every `{id, "text"}` of the sources under `sourceDir` (the resource
/// strings' declarations), by id.
inline std::multimap<int, TOwnString> ProgramResourceStrings(const QString &sourceDir)
{
    std::multimap<int, TOwnString> strings;
    static const QRegularExpression record(
        QStringLiteral(R"re(\{\s*(\d{4,6})\s*,\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\})re"));
    for (QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        if (!source.contains(QLatin1String("TResStringRec")) && !source.contains(QLatin1String("LoadResString")))
            continue;
        for (auto m = record.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            strings.insert({match.captured(1).toInt(), {CppLiteralsText(match.captured(2)), path}});
        }
    }
    return strings;
}

/// The check itself, built from the German and the English module and the
/// program's own strings.
class TGermanTexts
{
public:
    TGermanTexts(const TModuleTexts &german, const TModuleTexts &english, const std::multimap<int, TOwnString> &own)
    {
        // English words: those of the English module and of every own text
        // that holds no German word or letter.
        auto addWords = [](QSet<QString> &set, const QString &text) {
            for (const QString &w : Words(text))
                set.insert(w);
        };
        for (const QString &text : english.strings)
            addWords(fEnglishWords, text);
        for (const QString &text : english.forms)
            addWords(fEnglishWords, text);
        for (const auto &[id, string] : own)
            if (WhyByWordList(string.text).isEmpty())
                addWords(fEnglishWords, string.text);
        // German-only texts of the German module: those no English reading
        // of the same string shares.
        for (auto it = german.strings.constBegin(); it != german.strings.constEnd(); ++it) {
            QString englishText = english.strings.value(it.key());
            if (englishText.isEmpty())
                if (const auto o = own.find(it.key()); o != own.end())
                    englishText = o->second.text;
            if (Normalised(it.value()) == Normalised(englishText) || Normalised(it.value()).isEmpty())
                continue;
            fGermanTexts.insert(Normalised(it.value()));
            for (const QString &w : Words(it.value()))
                if (w.size() >= 4 && !fEnglishWords.contains(w) && !NamesThatStay().contains(w)
                    && !WordsOfBothLanguages().contains(w))
                    fGermanModuleWords.insert(w);
        }
        for (const QString &text : english.strings)
            fGermanTexts.remove(Normalised(text));
    }

    /// Why `text` reads German; empty when it does not.
    QString WhyGerman(const QString &text) const
    {
        if (const QString why = WhyByWordList(text); !why.isEmpty())
            return why;
        if (fGermanTexts.contains(Normalised(text)))
            return QStringLiteral("a text of the German module");
        for (const QString &w : Words(text))
            if (fGermanModuleWords.contains(w))
                return QStringLiteral("the German module's word \"%1\"").arg(w);
        return {};
    }

    /// The reasons of the word list and the letters alone.
    static QString WhyByWordList(const QString &text)
    {
        for (const QString &w : Words(text)) {
            if (NamesThatStay().contains(w))
                continue;
            if (GermanWords().contains(w))
                return QStringLiteral("the German word \"%1\"").arg(w);
            static const QRegularExpression letters(QStringLiteral("[äöüß]"));
            if (w.contains(letters))
                return QStringLiteral("the German letters of \"%1\"").arg(w);
        }
        return {};
    }

    /// The words of a text, lower case (letters only; "Nr.-Id." gives "nr"
    /// and "id").
    static QStringList Words(const QString &text)
    {
        static const QRegularExpression word(QStringLiteral("\\p{L}+"));
        QStringList words;
        for (auto it = word.globalMatch(text); it.hasNext();)
            words << it.next().captured(0).toLower();
        return words;
    }

    /// A text as compared whole: without accelerator marks, blanks at the
    /// ends and a closing colon, lower case.
    static QString Normalised(QString text)
    {
        text.remove(u'&');
        text = text.simplified();
        while (text.endsWith(u':') || text.endsWith(u' '))
            text.chop(1);
        return text.toLower();
    }

private:
    QSet<QString> fEnglishWords;
    QSet<QString> fGermanTexts;
    QSet<QString> fGermanModuleWords;
};

} // namespace zapra::test

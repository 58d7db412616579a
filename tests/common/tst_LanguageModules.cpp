// Language modules: which modules the dialog lists, the user-interface
// language switched while forms are open, the print language read beside
// it, the remembered language, and the report translation keys.
#include "LanguageModuleFixture.h"

#include "common/SysLocales.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/LangSelDlg.h"
#include "common/gui/TravikFormTemplate.h"
#include "common/gui/reinit.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QTest>
#include <QLocale>
#include <QTimer>

#include <functional>

/// A module window with texts of every kind.
class TFTestForm : public TTravikForm
{
    Q_OBJECT
public:
    // The object names become part of the translation keys, as in TFTestForm.btnPrint.Caption. The
    // label with the text Unnamed has no object name and so no such key. The controls are moved
    // apart since there is no layout to place them.
    TFTestForm()
    {
        auto *label = new QLabel(QStringLiteral("Hanger data"), this);
        label->setObjectName(QStringLiteral("lblData"));
        auto *button = new QPushButton(QStringLiteral("Print"), this);
        button->setObjectName(QStringLiteral("btnPrint"));
        button->setToolTip(QStringLiteral("Print the drawing"));
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cbKind"));
        combo->addItems({QStringLiteral("Rigid"), QStringLiteral("Spring")});
        auto *group = new QGroupBox(QStringLiteral("Units"), this);
        group->setObjectName(QStringLiteral("gbUnits"));
        auto *unnamed = new QLabel(QStringLiteral("Unnamed"), this);
        unnamed->move(0, 100);
        group->move(0, 50);
        button->move(100, 0);
        combo->move(200, 0);
        resize(400, 200);
    }

    QString text(const char *name) const
    {
        if (auto *l = findChild<QLabel *>(QLatin1String(name)))
            return l->text();
        if (auto *b = findChild<QPushButton *>(QLatin1String(name)))
            return b->text();
        if (auto *g = findChild<QGroupBox *>(QLatin1String(name)))
            return g->title();
        return {};
    }
    QString hint() const { return findChild<QPushButton *>(QStringLiteral("btnPrint"))->toolTip(); }
    QStringList items() const
    {
        auto *c = findChild<QComboBox *>(QStringLiteral("cbKind"));
        return {c->itemText(0), c->itemText(1)};
    }
};

namespace {

// Collects message boxes instead of showing them while it lives. The presenter comes first because
// `scope` points to it and must be destroyed before it.
struct RecordedBoxesScope
{
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
};

// Keys are made of class, control and property. gbUnits stands under the base class TTravikForm,
// so it is found just when the lookup goes on from the form's own class to its base. The entry for
// the form's caption must have no effect, and the entries of a list are separated by a line feed.
const QMap<QString, QString> GermanForms = {
    {QStringLiteral("TFTestForm.lblData.Caption"), QStringLiteral("Halterungsdaten")},
    {QStringLiteral("TFTestForm.btnPrint.Caption"), QStringLiteral("Drucken")},
    {QStringLiteral("TFTestForm.btnPrint.Hint"), QStringLiteral("Die Zeichnung drucken")},
    {QStringLiteral("TFTestForm.cbKind.Items"), QStringLiteral("Starr\nFeder")},
    {QStringLiteral("TTravikForm.gbUnits.Caption"), QStringLiteral("Einheiten (Basis)")},
    {QStringLiteral("TFTestForm.Caption"), QStringLiteral("Nicht der Titel")},
    {QStringLiteral("TFlanguageSelection.Caption"), QStringLiteral("Sprache auswählen")},
};

// Each record pairs a number in the module with the program's own English text, which serves when
// no translation is found. 62199 is used for a text the print module lacks, and 70000 lies outside
// the range a module can hold.
constexpr TResStringRec SProject{62101, "Project"};
constexpr TResStringRec SHangerMark{62100, "Hanger mark no."};
constexpr TResStringRec SOnlyOwn{62199, "Only the program has it"};
constexpr TResStringRec SNeverTranslated{70000, "Never translated"};

/// Runs `action` on the next modal dialog of type T once it is shown.
template <class T>
void onNextModal(std::function<void(T *)> action)
{
    // A modal dialog blocks its caller but runs its own event loop, in which this timer ticks
    // every 10 ms and looks for the dialog. The call therefore has to come before the one that
    // opens the dialog, and the dialog must then really open, or the timer keeps waiting.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action, because the action can run events itself and a further
            // tick would start it again. deleteLater() is used as the timer is still inside its
            // own signal.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

/// Chooses the entry `name` (none when empty) and presses OK or Cancel.
void answerLanguageDialog(const QString &name, bool ok, QString *caption = nullptr)
{
    onNextModal<TFlanguageSelection>([name, ok, caption](TFlanguageSelection *dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        // With an empty name the list is left as the dialog opened it, which the tests use for an
        // answer without a choice. A name that is not found is treated the same way, and the
        // button is still pressed.
        const auto found = list->findItems(name, Qt::MatchExactly);
        if (!name.isEmpty() && !found.isEmpty())
            list->setCurrentItem(found.first());
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn")),
                          Qt::LeftButton);
    });
}

QStringList entryTexts(const QList<TLanguageListEntry> &entries)
{
    QStringList result;
    for (const TLanguageListEntry &e : entries)
        result << QStringLiteral("%1|%2|%3").arg(e.Name).arg(e.Locale.flcid).arg(e.Locale.fLangAbbreviation);
    return result;
}

class LanguageModules : public LanguageModuleFixture
{
protected:
    void removeModules()
    {
        for (const QString &file : QDir(m_dir.path()).entryList({QStringLiteral("ZapraV10.*")}, QDir::Files))
            QFile::remove(m_dir.filePath(file));
    }
};

TEST_F(LanguageModules, TheDialogListsModulesOfThisProgramVersionOnce)
{
    struct Case
    {
        const char *name;
        std::function<void()> write;
        QStringList entries;
    };
    // Three letters stand for a language with its country, two for the language alone. The numbers
    // are Windows locale identifiers: 1031 is 1024 + 7, German in Germany, and 7 is German by
    // itself. A module whose file or product version differs from the program's is not listed.
    const QList<Case> cases = {
        {"ThreeLetters", [this] { writeModule(QStringLiteral("DEU"), {}); },
         {QStringLiteral("German - (Germany)|1031|DEU")}},
        {"TwoLettersOnceForAllGermanLocales", [this] { writeModule(QStringLiteral("DE"), {}); },
         {QStringLiteral("German|7|DE")}},
        {"BothKinds",
         [this] {
             writeModule(QStringLiteral("DEU"), {});
             writeModule(QStringLiteral("DE"), {});
         },
         {QStringLiteral("German - (Germany)|1031|DEU"), QStringLiteral("German|7|DE")}},
        {"OtherBuildNumber", [this] { writeModule(QStringLiteral("DEU"), {}, {}, otherBuild()); }, {}},
        {"OtherProductVersion", [this] { writeModule(QStringLiteral("DE"), {}, {}, QString(), QStringLiteral("9.9.9.9")); },
         {}},
        {"EnglishByLocale",
         [this] {
             // ENG is the United Kingdom, 2057 being 2048 + 9, while the United States have ENU.
             // The two English modules are listed side by side.
             writeModule(QStringLiteral("EN"), {});
             writeModule(QStringLiteral("ENG"), {});
         },
         {QStringLiteral("English|9|EN"), QStringLiteral("English - (United Kingdom)|2057|ENG")}},
        {"NotAModule",
         [this] {
             // The version line fits the program, but the first line that marks a language module
             // is missing, so the file is passed over. An ASSERT can stand in this lambda because
             // it returns nothing.
             QFile file(m_dir.filePath(QStringLiteral("ZapraV10.FRA")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("FileVersion=" + m_fileVersion.toUtf8() + "\n");
         },
         {}},
    };
    for (const Case &c : cases) {
        removeModules();
        c.write();
        EXPECT_EQ(entryTexts(LanguageModuleList()), c.entries) << c.name;
    }

    // Names come in the user-interface language.
    removeModules();
    // A locale's name is looked up as the string whose number is the locale identifier, so string
    // 1031 takes the place of "German - (Germany)".
    writeModule(QStringLiteral("DEU"), {{1031, QStringLiteral("Deutsch - (Deutschland)")}});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DEU")));
    EXPECT_EQ(entryTexts(LanguageModuleList()), QStringList{QStringLiteral("Deutsch - (Deutschland)|1031|DEU")});
}

TEST_F(LanguageModules, NamesOfAbbreviations)
{
    // The country is left out, so EN and ENU give the same name. An abbreviation that is not
    // known, such as XY, comes back unchanged, and so does fr in lower case.
    const struct
    {
        const char *abbreviation;
        const char *name;
    } cases[] = {{"EN", "English"}, {"ENU", "English"}, {"DEU", "German"}, {"DE", "German"},
                 {"FRA", "French"},  {"XY", "XY"},       {"fr", "fr"},       {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(LanguageNameOfAbbreviation(QString::fromLatin1(c.abbreviation)), QString::fromLatin1(c.name))
            << c.abbreviation;

    writeModule(QStringLiteral("DE"), {{9, QStringLiteral("Englisch")}});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    EXPECT_EQ(LanguageNameOfAbbreviation(QStringLiteral("EN")), QStringLiteral("Englisch"));
}

TEST_F(LanguageModules, OnlyAbbreviationsOfLettersNameAModuleFile)
{
    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}});
    // A module outside the program's folder that a path in the abbreviation could reach.
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    QFile::copy(m_dir.filePath(QStringLiteral("ZapraV10.DE")), m_dir.filePath(QStringLiteral("sub/x")));

    // The valid form is two or three plain letters. The list breaks it by length, a digit, a path,
    // a blank and an accented letter. The file name is built from the abbreviation, so a bad one
    // must yield no name and open no file.
    for (const char *bad : {"", "D", "DEUT", "D1", "../DE", "sub/x", "DE ", "D\u00c9"}) {
        const QString abbreviation = QString::fromUtf8(bad);
        EXPECT_FALSE(IsLanguageAbbreviation(abbreviation)) << bad;
        EXPECT_TRUE(LanguageModuleFileName(abbreviation).isEmpty()) << bad;
        EXPECT_EQ(LoadLanguageResourceModule(abbreviation), nullptr) << bad;
        EXPECT_EQ(OpenLanguageModule(abbreviation), nullptr) << bad;
    }
    EXPECT_EQ(CurrentResourceModule(), nullptr);

    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    EXPECT_EQ(LoadLanguageResourceModule(QStringLiteral("FR")), nullptr); // missing: nothing changes
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projekt"));
    EXPECT_EQ(LanguageModuleFileName(QStringLiteral("de")), m_dir.filePath(QStringLiteral("ZapraV10.de")));
}

TEST_F(LanguageModules, ModuleFileFormat)
{
    QFile file(m_dir.filePath(QStringLiteral("ZapraV10.NL")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file mixes what a reader has to cope with: a byte order mark, both kinds of line end,
    // two comment signs, a number out of range and one that is no number. The bad lines must not
    // stop the lines after them from being read.
    file.write("\xEF\xBB\xBF"
               "ZAPRA language module\r\n"
               "# comment\n"
               "FileVersion=10.0\n"
               "[Strings]\n"
               "1= leading blank and \\ttab\\nline\\\\\n"
               "2=a=b\n"
               "70000=out of range\n"
               "x=not a number\n"
               "; comment\n"
               "3=" + QByteArray(9000, 'x') + "\n"
               "[Forms]\n"
               "TFoo.Caption=Titel\n");
    file.close();
    const auto module = TLanguageModule::Load(file.fileName());
    ASSERT_NE(module, nullptr);
    // A version with fewer than four parts is filled up with zeros, and one that is not given at
    // all reads as 0.0.0.0.
    EXPECT_EQ(module->FileVersion(), QStringLiteral("10.0.0.0"));
    EXPECT_EQ(module->ProductVersion(), QStringLiteral("0.0.0.0"));
    QString text;
    ASSERT_TRUE(module->FindString(1, text));
    // The blank after the equals sign belongs to the text, and the escapes for tab, line feed and
    // backslash are turned into the characters. In string 2 the first equals sign divides and the
    // second is text.
    EXPECT_EQ(text, QStringLiteral(" leading blank and \ttab\nline\\"));
    ASSERT_TRUE(module->FindString(2, text));
    EXPECT_EQ(text, QStringLiteral("a=b"));
    // 70000 - 65536 is 4464, the number that would result if 70000 were cut to 16 bits; the line
    // must be dropped, not stored there.
    EXPECT_FALSE(module->FindString(70000 - 65536, text));
    ASSERT_TRUE(module->FindString(3, text));
    EXPECT_EQ(text.size(), MaxResStringLength);
    ASSERT_TRUE(module->FindFormText(QStringLiteral("TFoo.Caption"), text));
    EXPECT_EQ(text, QStringLiteral("Titel"));

    QString fileVersion;
    QString productVersion;
    GetFileVersionTexts(m_dir.filePath(QStringLiteral("missing")), fileVersion, productVersion);
    EXPECT_EQ(fileVersion, QStringLiteral("0.0.0.0"));
    GetFileVersionTexts(LanguageModuleProgramFile(), fileVersion, productVersion);
    EXPECT_EQ(fileVersion, m_fileVersion);
    EXPECT_EQ(m_productVersion, QStringLiteral("10.0.0.0"));
}

TEST_F(LanguageModules, PrintLanguageIsReadBesideTheUserInterfaceLanguage)
{
    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}});
    writeModule(QStringLiteral("FR"), {{62101, QStringLiteral("Projet")}, {62100, QString()}});
    // LoadLanguageString() asks the print module when one is set and falls back to the program's
    // own text. With no print module it gives what the interface shows, here still the English
    // text.
    EXPECT_EQ(LoadLanguageString(SProject), QStringLiteral("Project"));

    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    EXPECT_EQ(LoadLanguageString(SProject), QStringLiteral("Projekt")); // no print module: the interface's

    SetLanguageModule(QStringLiteral("FR"));
    ASSERT_NE(PrintLanguageModule, nullptr);
    EXPECT_EQ(LoadLanguageString(SProject), QStringLiteral("Projet"));
    EXPECT_EQ(LoadLanguageString(SHangerMark), QStringLiteral("Hanger mark no.")); // empty there
    EXPECT_EQ(LoadLanguageString(SOnlyOwn), QStringLiteral("Only the program has it"));
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projekt")); // the interface did not switch

    // A print language whose module lacks a text prints the program's own,
    // not the interface's (an English module holds no English own text).
    writeModule(QStringLiteral("EN"), {{62199, QStringLiteral("Only here")}});
    SetLanguageModule(QStringLiteral("EN"));
    ASSERT_NE(PrintLanguageModule, nullptr);
    EXPECT_EQ(LoadLanguageString(SProject), QStringLiteral("Project"));

    // An abbreviation that is not valid does not keep the module set before: the print module is
    // cleared and the texts are the interface's again.
    SetLanguageModule(QStringLiteral("../FR"));
    EXPECT_EQ(PrintLanguageModule, nullptr);
    EXPECT_EQ(LoadLanguageString(SProject), QStringLiteral("Projekt"));
}

TEST_F(LanguageModules, BeginAndEndSwitchAllResourceStringsToThePrintLanguage)
{
    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}, {62199, QStringLiteral("Nur hier")}});
    writeModule(QStringLiteral("FR"), {{62101, QStringLiteral("Projet")}});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    SetLanguageModule(QStringLiteral("FR"));

    // The scope object switches LoadResString() itself to the print language. The exception checks
    // that its destructor switches back when drawing breaks off halfway; otherwise the interface
    // would stay French.
    try {
        TLanguageResStringsScope scope;
        EXPECT_TRUE(LanguageResStringsActive());
        EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projet"));
        // Missing in the print module: the program's own text, not the interface's.
        EXPECT_EQ(LoadResString(SOnlyOwn), QStringLiteral("Only the program has it"));
        EXPECT_EQ(LoadResString(SNeverTranslated), QStringLiteral("Never translated"));
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(LanguageResStringsActive());
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projekt"));

    QString text = QStringLiteral("kept");
    LanguageLoadResString(nullptr, text);
    EXPECT_EQ(text, QStringLiteral("kept"));
    // The German interface module is still loaded, and LoadLanguageString() would give Projekt
    // here. LanguageLoadResString() does not look there: without a print module it goes straight
    // to the program's own text.
    SetLanguageModule(QString());
    LanguageLoadResString(&SProject, text);
    EXPECT_EQ(text, QStringLiteral("Project")); // no print module: the program's own table
}

TEST_F(LanguageModules, PrintLanguageSwitchesNestAndAnUnmatchedEndChangesNothing)
{
    writeModule(QStringLiteral("FR"), {{62101, QStringLiteral("Projet")}});
    SetLanguageModule(QStringLiteral("FR"));
    {
        TLanguageResStringsScope sheet;
        {
            TLanguageResStringsScope productName; // a text that switches for itself
            EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projet"));
        }
        // The inner scope has ended but the outer one has not, so the switch has to count its
        // openings; a plain on and off would end the French here.
        EXPECT_TRUE(LanguageResStringsActive());
        EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projet"));
    }
    EXPECT_FALSE(LanguageResStringsActive());
    // One End too many. If a count went down to -1, the next Begin would raise it to 0 and the
    // print language would stay off, which the check after it would show.
    EndLanguageResStrings();
    BeginLanguageResStrings();
    EXPECT_TRUE(LanguageResStringsActive());
    EndLanguageResStrings();
    EXPECT_FALSE(LanguageResStringsActive());
    SetLanguageModule(QString());
}

TEST_F(LanguageModules, ReportKeysTranslateInThePrintLanguage)
{
    writeModule(QStringLiteral("FR"), {{62101, QStringLiteral("Projet")}});
    SetLanguageModule(QStringLiteral("FR"));
    // A key nobody has added comes back between number signs, so a gap shows in the report instead
    // of an empty place.
    EXPECT_EQ(TranslateKey(QStringLiteral("project")), QStringLiteral("#project#"));
    AddTranslation(QStringLiteral("project"), SProject);
    AddTranslation(QStringLiteral("mark"), SHangerMark);
    EXPECT_THROW(AddTranslation(QStringLiteral("project"), SHangerMark), std::invalid_argument);
    EXPECT_EQ(TranslateKey(QStringLiteral("project")), QStringLiteral("Projet"));
    EXPECT_EQ(TranslateKey(QStringLiteral("mark")), QStringLiteral("Hanger mark no."));

    // A report reaches the translation by a method name through CallMethod(). The name is
    // "translate" here; the unknown name below gives an invalid value and no exception.
    const TFunctions functions;
    EXPECT_EQ(functions.CallMethod(QStringLiteral("translate"), {QStringLiteral("project")}).toString(),
              QStringLiteral("Projet"));
    EXPECT_FALSE(functions.CallMethod(QStringLiteral("Other"), {QStringLiteral("project")}).isValid());

    ClearTranslations();
    EXPECT_EQ(TranslateKey(QStringLiteral("project")), QStringLiteral("#project#"));
}

TEST_F(LanguageModules, TheRememberedLanguageServesFromTheStart)
{
    EXPECT_EQ(GetLocaleOverride(LanguageModuleProgramFile()), QString());
    EXPECT_EQ(LoadRememberedLanguageResourceModule(), nullptr);

    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}});
    // The choice is kept per program file, so the FR of the second program must not change what
    // the first one gets.
    SetLocaleOverride(LanguageModuleProgramFile(), QStringLiteral("DE"));
    SetLocaleOverride(QStringLiteral("/other/program"), QStringLiteral("FR"));
    EXPECT_EQ(GetLocaleOverride(LanguageModuleProgramFile()), QStringLiteral("DE"));
    EXPECT_EQ(GetLocaleOverride(QStringLiteral("/other/program")), QStringLiteral("FR"));
    ASSERT_NE(LoadRememberedLanguageResourceModule(), nullptr);
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projekt"));

    // Needed because a failed load leaves the current module in place: without it the German text
    // would still be there at the end and hide whether one of these values had loaded it.
    UnloadLanguageResourceModule();
    // FR is well formed but has no file; the other two are paths and are turned down although
    // ZapraV10.DE lies in the folder.
    for (const char *remembered : {"FR", "../DE", "sub/DE"}) {
        SetLocaleOverride(LanguageModuleProgramFile(), QString::fromLatin1(remembered));
        EXPECT_EQ(LoadRememberedLanguageResourceModule(), nullptr) << remembered;
    }
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Project"));
}

// What a start loads: the remembered language, else the system's, else
// English; nothing when no such module lies beside the program.
TEST_F(LanguageModules, AFreshUserGetsTheModuleOfTheSystemLanguageElseEnglish)
{
    // The remembered language comes before the system's, and English stands in when the language
    // wanted has no module. With German remembered but its file gone on a German system, the
    // result is EN.
    const struct
    {
        const char *name;
        QStringList modules;
        const char *remembered;
        QLocale system;
        const char *expected; // "" : the program's own texts
    } cases[] = {
        {"English system", {"EN", "DE"}, "", QLocale(QLocale::English, QLocale::UnitedStates), "EN"},
        {"C locale", {"EN", "DE"}, "", QLocale::c(), "EN"},
        {"German system", {"EN", "DE"}, "", QLocale(QLocale::German, QLocale::Germany), "DE"},
        {"French system without its module", {"EN", "DE"}, "", QLocale(QLocale::French, QLocale::France), "EN"},
        {"remembered German on an English system", {"EN", "DE"}, "DE", QLocale(QLocale::English), "DE"},
        {"remembered module gone", {"EN"}, "DE", QLocale(QLocale::German), "EN"},
        {"no modules", {}, "", QLocale(QLocale::English), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed and then just those of the case written, so no module is left
        // from the case before.
        for (const char *abbreviation : {"EN", "DE"})
            QFile::remove(m_dir.filePath(QStringLiteral("ZapraV10.") + QLatin1String(abbreviation)));
        for (const QString &abbreviation : c.modules)
            writeModule(abbreviation, {{62101, QStringLiteral("Project ") + abbreviation}});
        SetLocaleOverride(LanguageModuleProgramFile(), QString::fromLatin1(c.remembered));
        UnloadLanguageResourceModule();
        const TLanguageModuleHandle module = LoadStartLanguageResourceModule(c.system);
        EXPECT_EQ(module != nullptr, *c.expected != 0);
        EXPECT_EQ(LoadResString(SProject),
                  *c.expected ? QStringLiteral("Project ") + QLatin1String(c.expected) : QStringLiteral("Project"));
    }
}

TEST_F(LanguageModules, SwitchingTheInterfaceLanguageRetranslatesOpenForms)
{
    // The module translates the name of German but not that of English, so the second dialog below
    // can still be answered with "English".
    writeModule(QStringLiteral("DE"), {{7, QStringLiteral("Deutsch")}}, GermanForms);
    writeModule(QStringLiteral("EN"), {});
    SetApplicationTitle(QStringLiteral("ZAPRA"));

    TFTestForm shown;
    shown.setGeometry(30, 40, 400, 200);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // Maximised to check that the switch leaves both this state and the normal width of 400 alone.
    shown.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    TFTestForm hidden;
    // This form is polished without being shown, so it has what a window gets before its first
    // display, and must be translated while staying hidden.
    hidden.ensurePolished();
    const QString title = shown.windowTitle();

    // Set up first, since SelectUILanguage() does not return until the dialog has been closed.
    answerLanguageDialog(QStringLiteral("German"), true);
    ASSERT_TRUE(SelectUILanguage(true));

    for (TFTestForm *form : {&shown, &hidden}) {
        EXPECT_EQ(form->text("lblData"), QStringLiteral("Halterungsdaten"));
        EXPECT_EQ(form->text("btnPrint"), QStringLiteral("Drucken"));
        EXPECT_EQ(form->hint(), QStringLiteral("Die Zeichnung drucken"));
        EXPECT_EQ(form->items(), (QStringList{QStringLiteral("Starr"), QStringLiteral("Feder")}));
        EXPECT_EQ(form->text("gbUnits"), QStringLiteral("Einheiten (Basis)")); // a base class's text
        EXPECT_EQ(form->windowTitle(), title); // the title is built, not translated
    }
    EXPECT_TRUE(shown.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(shown.SizeAndState().Width, 400);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(GetLocaleOverride(LanguageModuleProgramFile()), QStringLiteral("DE"));

    // A form opened afterwards comes in the new language, the dialog too.
    TFTestForm later;
    later.show();
    EXPECT_EQ(later.text("btnPrint"), QStringLiteral("Drucken"));
    QString dialogCaption;
    // The caption is caught while the dialog is open. The interface is still German then, so the
    // dialog comes in German although English is about to be chosen.
    answerLanguageDialog(QStringLiteral("English"), true, &dialogCaption);
    // With false the switch lasts for this run; the language remembered by the first call stays
    // DE.
    ASSERT_TRUE(SelectUILanguage(false));
    EXPECT_EQ(dialogCaption, QStringLiteral("Sprache auswählen"));

    // Back to English: every text is the form's own again.
    EXPECT_EQ(shown.text("lblData"), QStringLiteral("Hanger data"));
    EXPECT_EQ(shown.hint(), QStringLiteral("Print the drawing"));
    EXPECT_EQ(shown.items(), (QStringList{QStringLiteral("Rigid"), QStringLiteral("Spring")}));
    // This form was opened in German and yet returns to Units, so its English texts were kept from
    // before the first translation.
    EXPECT_EQ(later.text("gbUnits"), QStringLiteral("Units"));
    EXPECT_EQ(GetLocaleOverride(LanguageModuleProgramFile()), QStringLiteral("DE")); // not remembered
}

// A module's [Texts] translate the windows' own texts by the text itself:
// unnamed controls, plain dialogs, texts a resource string gave; switching
// back gives every window its own texts again, and a text the window set
// itself afterwards stays.
TEST_F(LanguageModules, WindowsFollowTheLanguageByTheirOwnTexts)
{
    // The last argument fills the [Texts] section, which leads from English text to German text
    // without control names. Project is not in it; its label is translated through string 62101.
    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}}, {}, {}, {},
                {{QStringLiteral("Print"), QStringLiteral("Drucken")},
                 {QStringLiteral("Result ="), QStringLiteral("Ergebnis =")},
                 {QStringLiteral("Cancel"), QStringLiteral("Abbrechen")},
                 {QStringLiteral("Spring hangers"), QStringLiteral("Federhänger")}});
    writeModule(QStringLiteral("EN"), {});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));

    TFTestForm form;
    auto *project = new QLabel(LoadResString(SProject), &form);
    project->move(0, 150);
    form.show();
    // A plain QDialog does not derive from TTravikForm, and its controls have no names, so nothing
    // but the text can identify them.
    QDialog plain;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &plain);
    auto *result = new QLabel(QStringLiteral("Result ="), &plain);
    result->move(0, 40);
    plain.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.text("btnPrint"), QStringLiteral("Print"));

    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    // Loading the module changes what lookups return; the windows already open take the new texts
    // when ReloadAllForms() goes through them.
    ReloadAllForms();
    EXPECT_EQ(form.text("btnPrint"), QStringLiteral("Drucken"));
    EXPECT_EQ(project->text(), QStringLiteral("Projekt"));
    EXPECT_EQ(form.text("lblData"), QStringLiteral("Hanger data")); // no translation: its own
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(result->text(), QStringLiteral("Ergebnis ="));

    QDialog later;
    auto *laterCancel = new QPushButton(QStringLiteral("Cancel"), &later);
    later.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(laterCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(TranslatedWindowText(QStringLiteral("Spring hangers")), QStringLiteral("Federhänger"));

    // The window sets a text of its own: it stays through the next switch.
    form.findChild<QLabel *>(QStringLiteral("lblData"))->setText(QStringLiteral("Drawing 17"));
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));
    ReloadAllForms();
    EXPECT_EQ(form.text("btnPrint"), QStringLiteral("Print"));
    EXPECT_EQ(project->text(), QStringLiteral("Project"));
    EXPECT_EQ(form.text("lblData"), QStringLiteral("Drawing 17"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(result->text(), QStringLiteral("Result ="));
    EXPECT_EQ(laterCancel->text(), QStringLiteral("Cancel"));
    // The lookup goes from the program's text to the module's, never back:
    // a German word is no program text.
    EXPECT_EQ(TranslatedWindowText(QStringLiteral("Federhänger")), QStringLiteral("Federhänger"));
}

// A tool button shows its action's short text: it keeps the language when
// the action changes (disabled after a save, enabled again), for a short
// text of its own and for one that is the action's text.
TEST_F(LanguageModules, AToolButtonOfAnActionKeepsItsLanguageWhenTheActionChanges)
{
    writeModule(QStringLiteral("DE"), {}, {}, {}, {},
                {{QStringLiteral("Save drawing"), QStringLiteral("Zeichnung speichern")},
                 {QStringLiteral("Save"), QStringLiteral("Speichern")},
                 {QStringLiteral("Print"), QStringLiteral("Drucken")}});
    writeModule(QStringLiteral("EN"), {});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    TFTestForm form;
    // The first action has a short text of its own, the second has its full text as short text;
    // the button must show the translation of the short one in both cases.
    const struct
    {
        const char *text;
        const char *shortText;
        const char *shown;
    } cases[] = {{"Save drawing", "Save", "Speichern"}, {"Print", "Print", "Drucken"}};
    QList<QToolButton *> buttons;
    for (const auto &c : cases) {
        auto *action = new QAction(QString::fromLatin1(c.text), &form);
        action->setIconText(QString::fromLatin1(c.shortText));
        auto *button = new QToolButton(&form);
        button->setDefaultAction(action);
        buttons << button;
    }
    form.show();
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAction *action = buttons.at(i)->defaultAction();
        // When an action changes, QToolButton takes its text from the action again. A translation
        // written into the button alone would be lost with this pair of calls, and Save would show
        // instead of Speichern.
        action->setEnabled(false);
        action->setEnabled(true);
        EXPECT_EQ(buttons.at(i)->text(), QString::fromUtf8(cases[i].shown)) << cases[i].text;
    }
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));
    ReloadAllForms();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->defaultAction()->setEnabled(false);
        EXPECT_EQ(buttons.at(i)->text(), QString::fromLatin1(cases[i].shortText)) << cases[i].text;
        EXPECT_EQ(buttons.at(i)->defaultAction()->toolTip(), QString::fromLatin1(cases[i].text)); // with its text
    }
}

// Data named like program texts (a project "Summary" of the customer
// "Steel", plant "Default") shows as typed wherever a window puts it: in a
// label filled before or after the window is shown, in a filter box, in the
// title; through language switches too. A program text the window sets as
// it works is translated, and again at the next switch, until the window
// puts data there.
TEST_F(LanguageModules, DataNamedLikeProgramTextsShowsAsTyped)
{
    // The module translates the words that serve as data below, so data that stays as typed was
    // really left alone. A word the module lacks would stay the same in either case and prove
    // nothing.
    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}}, {}, {}, {},
                {{QStringLiteral("Summary"), QStringLiteral("Sammelstückliste")},
                 {QStringLiteral("Steel"), QStringLiteral("Stahl")},
                 {QStringLiteral("Default"), QStringLiteral("Vorgabe")},
                 {QStringLiteral("Slide plate"), QStringLiteral("Gleitplatte")},
                 {QStringLiteral("Print"), QStringLiteral("Drucken")}});
    writeModule(QStringLiteral("EN"), {});
    SetApplicationTitle(QStringLiteral("ZAPRA"));
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));

    TFTestForm form;
    auto *builtData = new QLabel(&form); // filled while the window is built
    // The label has this text when the window is first shown, which is when texts are translated.
    // SetDataText() marks it as data; set by a plain setText() it would become Sammelstückliste.
    SetDataText(builtData, QStringLiteral("Summary"));
    auto *shownData = new QLabel(QStringLiteral("-"), &form); // filled once shown
    auto *filter = new QComboBox(&form);
    // Marked before the entries are added. The empty first entry takes index 0, so Steel is 1 and
    // Default is 2 in the checks.
    MarkItemsAsData(filter);
    filter->addItems({QString(), QStringLiteral("Steel"), QStringLiteral("Default")});
    auto *state = new QLabel(&form); // a program text set as the window works
    form.SetDataSubTitle(QStringLiteral("Default"));
    form.show();
    QCoreApplication::processEvents();
    // Set after the first display, a plain setText() counts as data. A program text set this late
    // needs SetProgramText(), as on the next line.
    shownData->setText(QStringLiteral("Steel"));
    SetProgramText(state, QStringLiteral("Slide plate"));
    QDialog plain;
    auto *plainData = new QLabel(QStringLiteral("-"), &plain);
    plain.show();
    QCoreApplication::processEvents();
    plainData->setText(QStringLiteral("Summary"));
    // The second display must not translate again, or the data set in between would be taken for a
    // text of the program.
    plain.hide();
    plain.show(); // shown again
    QCoreApplication::processEvents();

    const auto expectData = [&](const char *when) {
        EXPECT_EQ(builtData->text(), QStringLiteral("Summary")) << when;
        EXPECT_EQ(shownData->text(), QStringLiteral("Steel")) << when;
        EXPECT_EQ(filter->itemText(1), QStringLiteral("Steel")) << when;
        EXPECT_EQ(filter->itemText(2), QStringLiteral("Default")) << when;
        EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - Default"))) << when << form.windowTitle().toStdString();
        EXPECT_EQ(plainData->text(), QStringLiteral("Summary")) << when;
    };
    expectData("German");
    EXPECT_EQ(state->text(), QStringLiteral("Gleitplatte"));
    EXPECT_EQ(form.text("btnPrint"), QStringLiteral("Drucken"));

    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));
    ReloadAllForms();
    expectData("English");
    EXPECT_EQ(state->text(), QStringLiteral("Slide plate"));
    EXPECT_EQ(form.text("btnPrint"), QStringLiteral("Print"));

    // Going to German a second time checks that the marks outlast a switch: data stays and the
    // program text is translated anew.
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    ReloadAllForms();
    expectData("German again");
    EXPECT_EQ(state->text(), QStringLiteral("Gleitplatte"));

    // The window puts data where its program text was: the data stays.
    state->setText(QStringLiteral("Summary"));
    // Summary has a German translation and the label was marked as program text; the plain
    // setText() ends that, so the label holds data from here on.
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));
    ReloadAllForms();
    EXPECT_EQ(state->text(), QStringLiteral("Summary"));
}

TEST_F(LanguageModules, LanguageDialogAnswers)
{
    RecordedBoxesScope boxes;
    EXPECT_FALSE(SelectUILanguage(true));
    ASSERT_EQ(boxes.presenter.Requests().size(), 1u);
    EXPECT_EQ(boxes.presenter.Requests().front().text,
              QStringLiteral("No language resources available (No language resource DLL found)!"));
    EXPECT_EQ(boxes.presenter.Requests().front().type, mtWarning);

    writeModule(QStringLiteral("DE"), {{62101, QStringLiteral("Projekt")}});
    answerLanguageDialog(QStringLiteral("German"), false);
    EXPECT_FALSE(SelectUILanguage(true));
    // OK without a choice is an answer and gives true, but it stands for the program's own English
    // texts: no module is loaded and the remembered entry is empty.
    answerLanguageDialog(QString(), true);
    EXPECT_TRUE(SelectUILanguage(true));
    EXPECT_EQ(CurrentResourceModule(), nullptr);
    EXPECT_EQ(GetLocaleOverride(LanguageModuleProgramFile()), QString());

    QString name = QStringLiteral("x");
    int lcid = 0;
    QString abbreviation = QStringLiteral("x");
    answerLanguageDialog(QStringLiteral("German"), true);
    ASSERT_TRUE(ChooseLanguage(name, lcid, abbreviation));
    EXPECT_EQ(name, QStringLiteral("German"));
    EXPECT_EQ(lcid, 7);
    EXPECT_EQ(abbreviation, QStringLiteral("DE"));
    EXPECT_EQ(CurrentResourceModule(), nullptr); // choosing the print language switches nothing

    // No choice means English here too, but as 1033, the United States, with EN, not as the 9
    // under which an English module is listed.
    answerLanguageDialog(QString(), true);
    ASSERT_TRUE(ChooseLanguage(name, lcid, abbreviation));
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(lcid, 1033);
    EXPECT_EQ(abbreviation, QStringLiteral("EN"));

    // Cancelling returns false and empties the two texts left from the call before, so a caller
    // cannot count on its old values being kept.
    answerLanguageDialog(QStringLiteral("German"), false);
    EXPECT_FALSE(ChooseLanguage(name, lcid, abbreviation));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(abbreviation.isEmpty());
}

TEST_F(LanguageModules, ShippedModulesFitTheProgram)
{
    // Leaves the temporary folder for the one that holds the built program. Modules there are
    // listed just if their versions fit that program, so one made for another version fails here.
    SetLanguageModuleProgramFile(zapra::test::binDir() + QStringLiteral("/ZapraV10"));
    const QStringList entries = entryTexts(LanguageModuleList());
    EXPECT_TRUE(entries.contains(QStringLiteral("German|7|DE"))) << entries.join(u',').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("English|9|EN"))) << entries.join(u',').toStdString();
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    EXPECT_EQ(LoadResString(SProject), QStringLiteral("Projekt"));
    EXPECT_EQ(LanguageNameOfAbbreviation(QStringLiteral("EN")), QStringLiteral("Englisch"));
    // Every text of the module is one the program has.
    const auto module = CurrentResourceModule();
    // Each number of this fixed set must be present with a text, since an empty entry counts as
    // missing and the English text would appear in its place.
    for (int id : {62000, 62001, 62002, 62003, 62004, 62005, 62006, 62007, 62008, 62009, 62100, 62101, 62110}) {
        QString text;
        EXPECT_TRUE(module->FindString(id, text) && !text.isEmpty()) << id;
    }
}

} // namespace

#include "tst_LanguageModules.moc"

// An English session shows no German: every resource string of the program
// as the English module gives it, every window of the shell (the windows
// of `make screenshot-shell`, made as the user's walk reaches them) with
// every text of its widgets, headers, menus and tool tips, the message boxes
// with their captions, buttons and hide box, the boxes the windows raise,
// and the drawing sheet, the parts-list sheet and the DXF sheet under the
// print language English. A German session still shows German.

#include "DemoDrawings.h"
#include "DemoSheet.h"
#include "DemoSupport.h"
#include "SheetsTestSupport.h"
#include "ShellScreenshots.h"

#include "common/CommonTexts.h"
#include "common/MultiLang.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/MessageForm.h"
#include "common/gui/TemplateFormMultiLang.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "export/DxfSettings.h"
#include "import/ImportConsts.h"
#include "import/gui/ImportOptionsForm.h"
#include "import/gui/MIV20.h"
#include "input/gui/Achsenbez.h"
#include "input/gui/FAllAbHgPictsU.h"
#include "input/gui/HaengerTyp.h"
#include "input/gui/MIV100.h"
#include "input/gui/MIV8.h"
#include "input/gui/ufrmConfigOptions.h"
#include "lists/gui/MIV4.h"
#include "lists/gui/uHangerListWindow.h"
#include "common/gui/reinit.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "common/CblTools.h"
#include "export/DxfSheet.h"
#include "export/EXTPORTDXF.h"
#include "dxflib/ZapraDxf.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListSheet.h"
#include "support/DataModulesFixture.h"
#include "support/EnglishTexts.h"
#include "support/GermanTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

#include <cstring>

using namespace zapra;
using namespace zapra::test;

namespace {

QString ProgramFile() { return QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"); }

const TModuleTexts &GermanModule()
{
    static const TModuleTexts texts = ReadModuleTexts(ProgramFile() + QStringLiteral(".DE"));
    return texts;
}

const TModuleTexts &EnglishModule()
{
    static const TModuleTexts texts = ReadModuleTexts(ProgramFile() + QStringLiteral(".EN"));
    return texts;
}

const std::multimap<int, TOwnString> &OwnStrings()
{
    static const std::multimap<int, TOwnString> strings =
        ProgramResourceStrings(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/src"));
    return strings;
}

const TGermanTexts &Check()
{
    static const TGermanTexts check(GermanModule(), EnglishModule(), OwnStrings());
    return check;
}

struct TShownText
{
    QString where;
    QString text;
};

QString PlainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString NameOf(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName();
}

/// Every text a window shows of its own: title, labels, buttons, group
/// boxes, tabs, menus and actions, column titles, choices, hints, tool
/// tips, status lines, text views. Cells of grids and edits' contents are
/// data and left out.
QList<TShownText> WindowTexts(QWidget *window)
{
    QList<TShownText> texts;
    // Every text counts, also one equal to its object's name: a name that
    // stands in for a text is shown to the user all the same.
    auto add = [&texts](const QObject *object, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.append({NameOf(object), PlainText(text)});
    };
    add(window, window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        add(w, w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            add(w, box->title());
        else if (auto *menu = qobject_cast<QMenu *>(w))
            add(w, menu->title());
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(w, combo->itemText(i));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(w, edit->placeholderText());
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(w, tabs->tabText(i));
                add(w, tabs->tabToolTip(i));
            }
        } else if (auto *status = qobject_cast<QStatusBar *>(w))
            add(w, status->currentMessage());
        else if (auto *text = qobject_cast<QTextEdit *>(w))
            add(w, text->toPlainText());
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            add(w, plain->toPlainText());
        else if (auto *view = qobject_cast<QAbstractItemView *>(w); view != nullptr && view->model() != nullptr) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                add(w, view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
                add(w, view->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        }
    }
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->isSeparator())
            continue;
        add(action, action->text());
        add(action, action->toolTip());
    }
    return texts;
}

/// "where: "text" (why)" for every text of `texts` that reads German.
QStringList GermanOf(const QString &window, const QList<TShownText> &texts)
{
    QStringList found;
    for (const TShownText &t : texts)
        if (const QString why = Check().WhyGerman(t.text); !why.isEmpty())
            found << QStringLiteral("%1 / %2: \"%3\" (%4)").arg(window, t.where, t.text, why);
    return found;
}

/// The trimmed texts a sheet wrote.
QList<TShownText> RecordedTexts(const gdi::RecordingDeviceContext &dc, const QString &where)
{
    QList<TShownText> texts;
    for (const gdi::RecordedCall &call : dc.callsOf(gdi::RecordedCall::Kind::TextOut))
        if (const QString text = QString::fromStdU16String(call.text).trimmed(); !text.isEmpty())
            texts.append({where, text});
    return texts;
}

/// The session's languages: the user interface and the print language from
/// the modules beside the program.
class SessionLanguage
{
public:
    explicit SessionLanguage(const QString &abbreviation)
        : fProgramFile(LanguageModuleProgramFile()), fPrintLanguage(PrintLanguage)
    {
        SetLanguageModuleProgramFile(ProgramFile());
        loaded = LoadLanguageResourceModule(abbreviation) != nullptr;
        SetLanguageModule(abbreviation);
        PrintLanguage = abbreviation;
    }
    ~SessionLanguage()
    {
        SetLanguageModule(QString());
        UnloadLanguageResourceModule();
        SetLanguageModuleProgramFile(fProgramFile);
        PrintLanguage = fPrintLanguage;
    }
    bool loaded = false;

private:
    QString fProgramFile;
    QString fPrintLanguage;
};

class EnglishSession : public DataModulesFixture
{
protected:
    void PrepareDatabases() override
    {
        db::Connection &project = connection(data::DatabaseKind::Project);
        demo::AddDemoProject(project, 2, QStringLiteral("Refinery extension"));
        QList<demo::DemoDrawing> drawings;
        const char *marks[] = {"PS-1001", "PS-1002", "PS-1003", "HG-2010", "HG-2011", "SA-3001"};
        int running = 1;
        for (const char *mark : marks) {
            drawings.append({1, running % 3 == 0 ? 200 : 100, running, QString::fromLatin1(mark),
                             QStringLiteral("CD-%1").arg(4700 + running), QStringLiteral("CALC-%1").arg(running)});
            ++running;
        }
        drawings.append({2, 300, 1, QStringLiteral("R-1"), QString(), QString()});
        demo::AddDemoDrawings(project, drawings);
    }

    /// The boxes the windows raised so far that read German.
    QStringList GermanBoxes(const QString &window)
    {
        QList<TShownText> texts;
        for (const TMessageRequest &r : messages.Requests())
            texts.append({QStringLiteral("message box"), r.text});
        messages.Clear();
        return GermanOf(window, texts);
    }

    /// Every text of the sheets under the current print language: the
    /// drawing sheet with and without prices, the settings printout, the
    /// parts-list sheet in both unit systems and the DXF sheet.
    static QList<TShownText> SheetTexts()
    {
        QList<TShownText> texts;
        for (const bool prices : {false, true}) {
            LoadSheetSupport();
            gdi::RecordingDeviceContext dc;
            dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 360);
            dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 360);
            dc.setDeviceCaps(gdi::DeviceCap::HORZRES, 4209);
            dc.setDeviceCaps(gdi::DeviceCap::VERTRES, 2976);
            TMemorySettings settings;
            settings.SetWidthMain(3);
            settings.SetWidthHelp(1);
            sheets::TZapraDrawingPage page;
            page.SetSettings(&settings);
            page.Generate(dc, 4209, 2976, 0, 0, QStringLiteral("EUR"), 1.0, prices, true, true, true, true, true, true,
                          true, false, true, false, false, -1);
            texts << RecordedTexts(dc, QStringLiteral("drawing sheet"));
        }
        {
            gdi::RecordingDeviceContext dc;
            const TLanguageResStringsScope printLanguage;
            sheets::TZapraDrawingPage().Output_Settings(dc);
            texts << RecordedTexts(dc, QStringLiteral("settings printout"));
        }
        for (const bool metric : {true, false}) {
            LoadSheetSupport();
            gdi::RecordingDeviceContext dc;
            dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 300);
            dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 300);
            sheets::SetPartsListSheetMapping(dc);
            sheets::TPartsListSheetOptions options;
            options.UnitLetter = metric ? u'A' : u'C';
            options.Metric = metric;
            options.Prices = metric;
            options.PriceUnit = QStringLiteral("EUR");
            options.NetPricesNote = true;
            sheets::PrintPartsListSheet(dc, 2480, 3508, options);
            texts << RecordedTexts(dc, QStringLiteral("parts-list sheet"));
        }
        {
            LoadSheetSupport();
            LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
            CurrentSupportKeyText = QStringLiteral("100000001");
            TdxfStringList list;
            TDrwRect extent{0, 0, 400, 1000};
            WriteDxfSheetEntities(&list, false, false, false, false, false, extent);
            const QStringList lines = list.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                if (lines.at(i) == QLatin1String("  1") && !lines.at(i + 1).trimmed().isEmpty())
                    texts.append({QStringLiteral("DXF sheet"), lines.at(i + 1).trimmed()});
        }
        return texts;
    }

    /// The demo spring hanger in the drawing records, drawn by the real
    /// library, its hanger preselected, with an extra item.
    static void LoadSheetSupport()
    {
        const QString folder = QCoreApplication::applicationDirPath();
        ProgramDir = folder + QLatin1Char('/');
        LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, "spring-hanger", folder.toStdU16String());
        FillDemoSheetData(false);
        FillDemoPartList();
        KFields.K_VGB_KZ = true;
    }
};

// The resource strings every module declares, read as the English session
// reads them: the English module's text, else the program's own.
TEST_F(EnglishSession, EveryResourceStringOfTheProgramReadsEnglish)
{
    ASSERT_FALSE(OwnStrings().empty());
    ASSERT_FALSE(EnglishModule().strings.isEmpty()) << "no English module beside the program";
    ASSERT_FALSE(GermanModule().strings.isEmpty()) << "no German module beside the program";
    const SessionLanguage english(QStringLiteral("EN"));
    ASSERT_TRUE(english.loaded);
    QStringList found;
    for (const auto &[id, own] : OwnStrings()) {
        const QByteArray ownText = own.text.toUtf8();
        const QString shown = LoadResString({id, ownText.constData()});
        if (const QString why = Check().WhyGerman(shown); !why.isEmpty())
            found << QStringLiteral("%1 %2: \"%3\" (%4)")
                         .arg(id)
                         .arg(QDir(QStringLiteral(ZAPRA_TEST_SOURCE_DIR)).relativeFilePath(own.file), shown, why);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.size() << " resource strings read German in an English session:\n"
                                 << found.join(u'\n').toStdString();
}

// A language module replaces a string by its number: two different texts
// under one number would both show the module's one translation.
TEST_F(EnglishSession, EveryResourceNumberNamesOneText)
{
    std::map<int, std::map<QString, QString>> textsById; // id -> text -> file
    for (const auto &[id, own] : OwnStrings())
        textsById[id].emplace(own.text, QDir(QStringLiteral(ZAPRA_TEST_SOURCE_DIR)).relativeFilePath(own.file));
    QStringList shared;
    for (const auto &[id, texts] : textsById)
        if (texts.size() > 1) {
            QStringList uses;
            for (const auto &[text, file] : texts)
                uses << QStringLiteral("\"%1\" (%2)").arg(text, file);
            shared << QStringLiteral("%1: %2").arg(id).arg(uses.join(QStringLiteral(", ")));
        }
    EXPECT_TRUE(shared.isEmpty()) << shared.join(u'\n').toStdString();
}

/// The windows of the design and import steps the user's walk reaches
/// besides the shell's: the input form of a static, a cold and a dynamic
/// support, its pick lists, the picture browser, the catalogue, the import
/// form and its options.
QList<ShellScreenshot> DesignAndImportWindows()
{
    QList<ShellScreenshot> list;
    for (const int configuration : {102, 202, 303}) {
        list.append({QStringLiteral("input_form_%1").arg(configuration), QString(), [configuration] {
                         ClearSupportRecord();
                         KFields.K_NR = 1;
                         KFields.K_LFD_NR = 17;
                         KFields.K_A_NR = static_cast<std::int16_t>(configuration);
                         MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
                         KFields.K_LAST = 12.5;
                         KFields.K_RDM = 114.3;
                         auto form = std::make_unique<TFMIV100>();
                         form->SetGuiDataFromKfields();
                         return std::unique_ptr<QWidget>(std::move(form));
                     }});
    }
    // Every option frame a support's configuration gives the input form, with
    // its connection parts and options.
    list.append({QStringLiteral("configuration_frames"), QString(), [] {
                     auto host = std::make_unique<QWidget>();
                     auto *layout = new QVBoxLayout(host.get());
                     for (const TOptionComposition &row : ConfigurationCompositions())
                         if (TfrmCustom *frame = CreateConfigurationFrame(row.ClassName, host.get()))
                             layout->addWidget(frame);
                     return host;
                 }});
    list.append({QStringLiteral("hanger_types_constant"), QString(), [] {
                     MoveStr2Chars(T_ABHG_Rec.A_NAME, QStringLiteral("SXHASSCH"));
                     return std::unique_ptr<QWidget>(std::make_unique<TFTyp>(nullptr));
                 }});
    list.append({QStringLiteral("hanger_types_spring"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFTypSH>(nullptr)); }});
    list.append({QStringLiteral("axis_designations"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFAchse>(nullptr)); }});
    list.append({QStringLiteral("picture_browser"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsStatic>()); }});
    list.append({QStringLiteral("catalogue"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFMIV8>()); }});
    list.append({QStringLiteral("import_form"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFMIV20>()); }});
    list.append({QStringLiteral("import_options"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFImportOptions>()); }});
    list.append({QStringLiteral("designer_drawing_window"), QString(), [] {
                     const QString folder = QCoreApplication::applicationDirPath();
                     ProgramDir = folder + QLatin1Char('/');
                     LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, "spring-hanger", folder.toStdU16String());
                     FillDemoSheetData(false);
                     FillDemoPartList();
                     auto window = std::make_unique<TFMIVGRAPH100>();
                     window->SetCaptionSubTitle(QStringLiteral("Demo project"), QStringLiteral("17-3-4"));
                     window->resize(1200, 800);
                     window->show();
                     window->FormActivate();
                     return std::unique_ptr<QWidget>(std::move(window));
                 }});
    return list;
}

// Every window of the shell, made and shown as the user reaches it (the
// list of `make screenshot-shell`), and those of the design and import
// steps, with the boxes they raised.
TEST_F(EnglishSession, EveryWindowOfTheShellShowsEnglish)
{
    const SessionLanguage english(QStringLiteral("EN"));
    ASSERT_TRUE(english.loaded);
    QStringList found;
    int windows = 0;
    int texts = 0;
    for (const ShellScreenshot &shot : ShellScreenshotList() + DesignAndImportWindows()) {
        std::unique_ptr<QWidget> window = shot.make();
        window->show();
        QApplication::processEvents();
        const QList<TShownText> shown = WindowTexts(window.get());
        texts += int(shown.size());
        found << GermanOf(shot.file, shown) << GermanBoxes(shot.file);
        window->hide();
        ++windows;
    }
    found.removeDuplicates();
    EXPECT_GE(windows, 60);
    EXPECT_GE(texts, 1000);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts of the shell's windows read German:\n"
                                 << found.join(u'\n').toStdString();
}

// The message boxes of every kind with every button and the hide box.
TEST_F(EnglishSession, MessageBoxesHaveEnglishCaptionsButtonsAndHideBox)
{
    const SessionLanguage english(QStringLiteral("EN"));
    ASSERT_TRUE(english.loaded);
    const struct
    {
        TMsgDlgType type;
        const char *caption;
    } kinds[] = {{mtWarning, "Warning"}, {mtError, "Error"}, {mtInformation, "Information"}, {mtConfirmation, "Confirm"}};
    QStringList found;
    for (const auto &kind : kinds) {
        std::unique_ptr<TMessageForm> box(BuildMessageForm(QStringLiteral("Drawing saved."), kind.type, 0x0FFF, true));
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(kind.caption));
        found << GermanOf(box->windowTitle(), WindowTexts(box.get()));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    const std::pair<TMsgDlgBtn, const char *> buttons[] = {
        {mbYes, "&Yes"},     {mbNo, "&No"},     {mbOK, "OK"},           {mbCancel, "Cancel"},
        {mbAbort, "&Abort"}, {mbRetry, "&Retry"}, {mbIgnore, "&Ignore"}, {mbAll, "&All"},
        {mbNoToAll, "N&o to All"}, {mbYesToAll, "Yes to &All"}, {mbHelp, "&Help"}, {mbClose, "&Close"}};
    for (const auto &[button, caption] : buttons)
        EXPECT_EQ(ButtonCaption(button), QString::fromLatin1(caption));
    std::unique_ptr<TMessageForm> box(BuildMessageForm(QStringLiteral("Text"), mtInformation, mbOKOnly, true));
    EXPECT_EQ(box->HideMessage()->text(), QStringLiteral("Hide this Message during current session"));
}

// The sheets under the print language English: the drawing sheet with its
// title block, data panel, parts list and notes, the settings printout of
// a special design, the parts-list sheet and the DXF sheet.
TEST_F(EnglishSession, SheetsAndTheDxfSheetUnderThePrintLanguageEnglish)
{
    const SessionLanguage english(QStringLiteral("EN"));
    ASSERT_TRUE(english.loaded);
    const QList<TShownText> texts = SheetTexts();
    const auto has = [&texts](const char *text) {
        return std::any_of(texts.begin(), texts.end(),
                           [text](const TShownText &t) { return t.text == QString::fromUtf8(text); });
    };
    // The title block's and the notes' texts are there, in English.
    for (const char *expected : {"Customer:", "Drawn by:", "Checked:", "TRAVIK offer no.:", "* Hanger was preselected,"})
        EXPECT_TRUE(has(expected)) << expected;
    const QStringList found = GermanOf(QStringLiteral("print language English"), texts);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts of the sheets read German:\n"
                                 << found.join(u'\n').toStdString();
}

// Choosing German shows German as before: the boxes, a list's selection
// switch, the title block under the print language German.
TEST_F(EnglishSession, AGermanSessionStillShowsGerman)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    std::unique_ptr<TMessageForm> box(BuildMessageForm(QStringLiteral("Text"), mtError, mbYesNo, false));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Fehler"));
    EXPECT_EQ(ButtonCaption(mbYes), QStringLiteral("&Ja"));
    EXPECT_EQ(ButtonCaption(mbCancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(LoadResString(commontexts::Selection), QStringLiteral("Selektion"));
    EXPECT_EQ(LoadResString(commontexts::RowOfRows).arg(20).arg(20), QStringLiteral("20 von 20"));
    EXPECT_EQ(LoadStr(64547), QStringLiteral("Halterungsliste"));
    {
        const TLanguageResStringsScope printLanguage;
        EXPECT_EQ(LoadResString({63791, "Besteller:"}), QStringLiteral("Besteller:"));
    }
    // And English again once English is chosen.
    const SessionLanguage english(QStringLiteral("EN"));
    EXPECT_EQ(LoadResString(commontexts::RowOfRows).arg(20).arg(20), QStringLiteral("20 of 20"));
}

} // namespace

// ---------------------------------------------------------------------------
// A German session shows German, as an English one shows English: every
// resource string read through the German module, every window of the same
// lists, the boxes, the sheets under the print language German. What reads
// English is tests/support/EnglishTexts.h; its reviewed list of names that
// stay is NamesThatStayInGerman().

namespace {

const TEnglishTexts &EnglishCheck()
{
    static const TEnglishTexts check(
        GermanModule(), ReadModuleWindowTexts(ProgramFile() + QStringLiteral(".DE")), EnglishModule(), OwnStrings(),
        WindowLiteralTexts(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/src")));
    return check;
}

/// A shown text without what is data: the program's file name in the window
/// titles, file paths, the demo project's names, and an import file's column
/// titles, quoted as the file must carry them.
QString WithoutData(QString text)
{
    static const QRegularExpression path(QStringLiteral("(/[\\w.\\-]+){2,}"));
    text.remove(QCoreApplication::applicationName()).remove(path);
    for (const auto &field : ImportFieldNames())
        text.remove(QLatin1Char('"') + field.Name + QLatin1Char('"'));
    for (const char *data : {"Demo project", "Demo Power Plant", "Demo Engineering Ltd.", "Plant Design",
                             "Pipe Supports", "Unit 2", "Main steam", "J. Doe", "Drawing 100-1-7"})
        text.remove(QString::fromLatin1(data));
    return text;
}

/// "where: "text" (why)" for every text of `texts` that reads English.
QStringList EnglishOf(const QString &window, const QList<TShownText> &texts)
{
    QStringList found;
    for (const TShownText &t : texts)
        if (const QString why = EnglishCheck().WhyEnglish(WithoutData(t.text)); !why.isEmpty())
            found << QStringLiteral("%1 / %2: \"%3\" (%4)").arg(window, t.where, t.text, why);
    return found;
}

class GermanSession : public EnglishSession
{
protected:
    void PrepareDatabases() override
    {
        db::Connection &project = connection(data::DatabaseKind::Project);
        demo::AddDemoProject(project, 2, QStringLiteral("Raffinerieerweiterung"));
        QList<demo::DemoDrawing> drawings;
        const char *marks[] = {"PS-1001", "PS-1002", "HG-2010"};
        int running = 1;
        for (const char *mark : marks) {
            drawings.append({1, 100, running, QString::fromLatin1(mark), QStringLiteral("KZ-%1").arg(4700 + running),
                             QStringLiteral("BP-%1").arg(running)});
            ++running;
        }
        demo::AddDemoDrawings(project, drawings);
    }

    /// The boxes the windows raised so far that read English.
    QStringList EnglishBoxes(const QString &window)
    {
        QList<TShownText> texts;
        for (const TMessageRequest &r : messages.Requests())
            texts.append({QStringLiteral("message box"), r.text});
        messages.Clear();
        return EnglishOf(window, texts);
    }
};

} // namespace

// The check knows English when it sees it, and German passes.
TEST(GermanSessionCheck, FindsEnglishAndPassesGermanAndNames)
{
    EXPECT_FALSE(EnglishCheck().WhyEnglish(QStringLiteral("Drawing saved under no. 1 -3- 1.")).isEmpty());
    EXPECT_FALSE(EnglishCheck().WhyEnglish(QStringLiteral("&File")).isEmpty());
    EXPECT_FALSE(EnglishCheck().WhyEnglish(QStringLiteral("Spring hangers")).isEmpty());
    for (const char *english : {"Project", "Review", "Offer no.", "Standard design", "Catalog: Metric", "Static",
                                "Top connection", "Both", "Hot-dip galvanised", "Check angle of deflection"})
        EXPECT_FALSE(EnglishCheck().WhyEnglish(QString::fromLatin1(english)).isEmpty()) << english;
    EXPECT_TRUE(EnglishCheck().WhyEnglish(QStringLiteral("Zeichnung gespeichert unter Nr. 1 -3- 1.")).isEmpty());
    EXPECT_TRUE(EnglishCheck().WhyEnglish(QStringLiteral("&Datei")).isEmpty());
    EXPECT_TRUE(EnglishCheck().WhyEnglish(QStringLiteral("ZAPRA - DXF / PDF")).isEmpty());
}

TEST_F(GermanSession, EveryResourceStringOfTheProgramReadsGerman)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    QStringList found;
    for (const auto &[id, own] : OwnStrings()) {
        const QByteArray ownText = own.text.toUtf8();
        const QString shown = LoadResString({id, ownText.constData()});
        if (const QString why = EnglishCheck().WhyEnglish(shown); !why.isEmpty())
            found << QStringLiteral("%1 %2: \"%3\" (%4)")
                         .arg(id)
                         .arg(QDir(QStringLiteral(ZAPRA_TEST_SOURCE_DIR)).relativeFilePath(own.file), shown, why);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.size() << " resource strings read English in a German session:\n"
                                 << found.join(u'\n').toStdString();
}

TEST_F(GermanSession, EveryWindowOfTheShellShowsGerman)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    FollowLanguageInEveryWindow(); // as the start does
    QStringList found;
    int windows = 0;
    int texts = 0;
    for (const ShellScreenshot &shot : ShellScreenshotList() + DesignAndImportWindows()) {
        std::unique_ptr<QWidget> window = shot.make();
        window->show();
        QApplication::processEvents();
        const QList<TShownText> shown = WindowTexts(window.get());
        texts += int(shown.size());
        found << EnglishOf(shot.file, shown) << EnglishBoxes(shot.file);
        window->hide();
        ++windows;
    }
    found.removeDuplicates();
    EXPECT_GE(windows, 60);
    EXPECT_GE(texts, 1000);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts of the shell's windows read English:\n"
                                 << found.join(u'\n').toStdString();
}

TEST_F(GermanSession, MessageBoxesHaveGermanCaptionsButtonsAndHideBox)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    const struct
    {
        TMsgDlgType type;
        const char *caption;
    } kinds[] = {{mtWarning, "Warnung"}, {mtError, "Fehler"}, {mtInformation, "Informationen"}, {mtConfirmation, "Bestätigen"}};
    QStringList found;
    for (const auto &kind : kinds) {
        std::unique_ptr<TMessageForm> box(
            BuildMessageForm(LoadResString({64461, "Drawing saved under no. %d -3- %d."}), kind.type, 0x0FFF, true));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(kind.caption));
        found << EnglishOf(box->windowTitle(), WindowTexts(box.get()));
    }
    // A box of a window's own text, as it is shown.
    FollowLanguageInEveryWindow();
    for (const char *text : {"Update modifications?", "Exit program without saving drawing?", "Settings successfully stored",
                             "Proceed with next drawing?"}) {
        std::unique_ptr<TMessageForm> shown(BuildMessageForm(QString::fromLatin1(text), mtConfirmation, mbYesNo, false));
        shown->show();
        QApplication::processEvents();
        found << EnglishOf(QString::fromLatin1(text), WindowTexts(shown.get()));
        // Sized to its German: the text is whole.
        for (const QLabel *label : shown->findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString();
            }
        }
        shown->hide();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    std::unique_ptr<TMessageForm> box(BuildMessageForm(QStringLiteral("Text"), mtInformation, mbOKOnly, true));
    EXPECT_EQ(box->HideMessage()->text(), QStringLiteral("Diese Meldung in der laufenden Sitzung nicht mehr anzeigen"));
}

TEST_F(GermanSession, SheetsAndTheDxfSheetUnderThePrintLanguageGerman)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    QList<TShownText> texts = SheetTexts();
    const auto has = [&texts](const char *text) {
        return std::any_of(texts.begin(), texts.end(),
                           [text](const TShownText &t) { return t.text == QString::fromUtf8(text); });
    };
    for (const char *expected : {"Besteller:", "Bearbeiter:"})
        EXPECT_TRUE(has(expected)) << expected;
    // The demo support's own data (its user's company, plant and extra
    // item) are data, and the settings printout writes its switches as
    // ": Hot", ": Cold", ": True", ": False" in every language.
    const QStringList data{QStringLiteral("Demo sheet"),       QStringLiteral("Plant Design"),
                           QStringLiteral("Pipe Supports"),    QStringLiteral("Demo Power Plant"),
                           QStringLiteral("Unit 2"),           QStringLiteral("Main steam"),
                           QStringLiteral("Paint, extra coat")};
    texts.removeIf([&data](const TShownText &t) { return data.contains(t.text); });
    static const QRegularExpression fixedSwitch(QStringLiteral(": (Hot|Cold|True|False)$"));
    for (TShownText &t : texts)
        t.text.remove(fixedSwitch);
    const QStringList found = EnglishOf(QStringLiteral("print language German"), texts);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts of the sheets read English:\n"
                                 << found.join(u'\n').toStdString();
}

// The reports number their pages in the print language, whatever the user
// interface speaks: in a German session a German print language prints
// "Seite 1 von 1", and the print language of a new user (English) "Page 1 of
// 1". (The English session's project: the lists start over four drawings.)
TEST_F(EnglishSession, ReportsNumberTheirPagesInThePrintLanguageWhateverTheUserInterfaceSpeaks)
{
    const QStringList lists{QStringLiteral("summary_of_parts_lists"), QStringLiteral("hanger_mark_list"),
                            QStringLiteral("hanger_data_list")};
    const auto reportOf = [](QWidget *window) -> const zapra::report::TReport * {
        if (auto *summary = dynamic_cast<TFMIV4 *>(window))
            return &summary->Report();
        if (auto *hangerList = dynamic_cast<THangerListWindow *>(window))
            return &hangerList->Report();
        if (auto *catalogue = dynamic_cast<TFMIV8 *>(window)) {
            catalogue->PrepareReport();
            return &catalogue->Report();
        }
        return nullptr;
    };
    const struct
    {
        const char *printLanguage;
        const char *pageOneOfOne;
    } cases[] = {{"DE", "Seite 1 von 1"}, {"EN", "Page 1 of 1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printLanguage);
        const SessionLanguage german(QStringLiteral("DE"));
        ASSERT_TRUE(german.loaded);
        SetLanguageModule(QString::fromLatin1(c.printLanguage));
        PrintLanguage = QString::fromLatin1(c.printLanguage);
        QList<ShellScreenshot> reports;
        for (const ShellScreenshot &shot : ShellScreenshotList())
            if (lists.contains(shot.file))
                reports.append(shot);
        ASSERT_EQ(reports.size(), lists.size());
        reports.append({QStringLiteral("catalogue"), QString(),
                        [] { return std::unique_ptr<QWidget>(std::make_unique<TFMIV8>()); }});
        for (const ShellScreenshot &shot : reports) {
            SCOPED_TRACE(shot.file.toStdString());
            std::unique_ptr<QWidget> window = shot.make();
            const zapra::report::TReport *report = reportOf(window.get());
            ASSERT_NE(report, nullptr);
            EXPECT_GT(report->PageCount(), 0);
            EXPECT_EQ(report->PageText.arg(1).arg(1), QString::fromUtf8(c.pageOneOfOne));
            window->hide();
        }
        messages.Clear();
    }
}

// The input form's part label names the configuration's part in the
// language of the user interface, not in the print language of the sheets,
// and follows a switch of the user interface.
TEST_F(GermanSession, ThePartLabelOfTheInputFormSpeaksTheUserInterfacesLanguage)
{
    const struct
    {
        const char *userInterface;
        const char *printLanguage;
        const char *label;
    } cases[] = {{"DE", "EN", "Energieabsorber"}, {"EN", "DE", "Energy absorber"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userInterface);
        const SessionLanguage session(QString::fromLatin1(c.userInterface));
        ASSERT_TRUE(session.loaded);
        FollowLanguageInEveryWindow();
        SetLanguageModule(QString::fromLatin1(c.printLanguage));
        PrintLanguage = QString::fromLatin1(c.printLanguage);
        ClearSupportRecord();
        KFields.K_NR = 1;
        KFields.K_LFD_NR = 17;
        KFields.K_A_NR = 304; // dynamic, with its energy absorber
        KFields.K_LAST = 12.5;
        KFields.K_RDM = 114.3;
        TFMIV100 form;
        form.SetGuiDataFromKfields();
        form.show();
        QApplication::processEvents();
        EXPECT_FALSE(form.Bauteilname_label->isHidden());
        EXPECT_EQ(form.Bauteilname_label->text(), QString::fromUtf8(c.label));
        form.hide();
        messages.Clear();
    }
    // A switch of the user interface while the form is open.
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    FollowLanguageInEveryWindow();
    ClearSupportRecord();
    KFields.K_A_NR = 304;
    TFMIV100 form;
    form.SetGuiDataFromKfields();
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.Bauteilname_label->text(), QStringLiteral("Energieabsorber"));
    ASSERT_NE(LoadLanguageResourceModule(QStringLiteral("EN")), nullptr);
    ReloadAllForms();
    EXPECT_EQ(form.Bauteilname_label->text(), QStringLiteral("Energy absorber"));
    form.hide();
    messages.Clear();
}

namespace {

/// The names a user gave the current project, its customer, plant, system
/// and description, and the plant number of its drawings (the customer's).
void NameTheProjects(db::Connection &project, const QString &name, const QString &customer, const QString &plant)
{
    project.exec(QStringLiteral("UPDATE PRJINF10 SET PRJ_NAME = ?, F_BEST = ?, F_ANL = ?, F_SYS = ?, PRJ_DESCRIPTION = ?"),
                 {name, customer, plant, plant, plant});
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_NR_ANL = ?"), {customer}); // five characters
}

} // namespace

// Data a user typed that equals a program text ("Summary", "Steel",
// "Default") shows as typed in a German session: every window of the lists
// above is made twice, with names no module knows and with these, and every
// text that showed the first names shows the second ones in their place.
TEST_F(GermanSession, DataNamedLikeProgramTextsShowsAsTypedInEveryWindow)
{
    const SessionLanguage german(QStringLiteral("DE"));
    ASSERT_TRUE(german.loaded);
    FollowLanguageInEveryWindow(); // as the start does
    // The names are program texts the German module translates.
    for (const char *text : {"Summary", "Steel", "Default"}) {
        ASSERT_NE(TranslatedWindowText(QString::fromLatin1(text)), QString::fromLatin1(text)) << text;
    }
    const std::pair<QString, QString> names[] = {{QStringLiteral("Qzprojectx"), QStringLiteral("Summary")},
                                                 {QStringLiteral("Qzcux"), QStringLiteral("Steel")},
                                                 {QStringLiteral("Qzplantx"), QStringLiteral("Default")}};
    db::Connection &project = connection(data::DatabaseKind::Project);
    const auto shown = [&](const ShellScreenshot &shot, int set) {
        if (set == 0)
            NameTheProjects(project, names[0].first, names[1].first, names[2].first);
        else
            NameTheProjects(project, names[0].second, names[1].second, names[2].second);
        std::unique_ptr<QWidget> window = shot.make();
        window->show();
        QApplication::processEvents();
        QList<TShownText> texts = WindowTexts(window.get());
        window->hide();
        messages.Clear();
        return texts;
    };
    QStringList found;
    int compared = 0;
    for (const ShellScreenshot &shot : ShellScreenshotList() + DesignAndImportWindows()) {
        const QList<TShownText> unknown = shown(shot, 0);
        const QList<TShownText> likeProgram = shown(shot, 1);
        for (const TShownText &t : unknown) {
            QString expected = t.text;
            for (const auto &[neutral, data] : names)
                expected.replace(neutral, data);
            if (expected == t.text)
                continue;
            ++compared;
            const bool asTyped = std::any_of(likeProgram.begin(), likeProgram.end(), [&](const TShownText &s) {
                return s.where == t.where && s.text == expected;
            });
            if (!asTyped)
                found << QStringLiteral("%1 / %2: \"%3\" is not shown").arg(shot.file, t.where, expected);
        }
    }
    EXPECT_GE(compared, 10);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts of data are not shown as typed:\n"
                                 << found.join(u'\n').toStdString();
}

// The base window: its title, sub-title, size and state, and its life.
#include "LanguageModuleFixture.h"

#include "common/FileVersionInfo.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/TravikFormTemplate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

namespace {

// Gives each test the program title "T", so that the expected captions do not depend on the name
// of the test program.
class TravikForm : public LanguageModuleFixture
{
protected:
    void SetUp() override
    {
        LanguageModuleFixture::SetUp();
        // The title belongs to the whole program, not to one window, so the old one is kept for
        // TearDown.
        m_previousTitle = ApplicationTitle();
        SetApplicationTitle(QStringLiteral("T"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: first the title, then the base fixture.
        SetApplicationTitle(m_previousTitle);
        LanguageModuleFixture::TearDown();
    }

    QString m_previousTitle;
};

TEST_F(TravikForm, TitleNamesProgramVersionAndSubTitle)
{
    TTravikForm form;
    const QString version = ProgramFileVersion();
    EXPECT_EQ(form.FileVersionInfo1.DateiVersion(), version);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("T (%1)").arg(version));

    // The arguments come as project, drawing, mark, but the text shows drawing, mark, project.
    // Parts are trimmed, and blank ones drop out with their label and bar: "  P2 ", " 9-1-1 " and
    // three blanks leave " [ 9-1-1 | Project: P2 ] ". With no part left the brackets remain.
    const struct
    {
        const char *project;
        const char *drawing;
        const char *mark;
        const char *subTitle;
    } cases[] = {
        {"P1", "123-3-4", "H-7", " [ 123-3-4 | Hanger mark no.: H-7 | Project: P1 ] "},
        {"", "", "", " [  ] "},
        {"  P2 ", " 9-1-1 ", "   ", " [ 9-1-1 | Project: P2 ] "},
        {"", "", "H-1", " [ Hanger mark no.: H-1 ] "},
    };
    for (const auto &c : cases) {
        form.SetCaptionSubTitle(QString::fromLatin1(c.project), QString::fromLatin1(c.drawing),
                                QString::fromLatin1(c.mark));
        EXPECT_EQ(form.SubTitle(), QString::fromLatin1(c.subTitle)) << c.project;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("T (%1) - ").arg(version) + QString::fromLatin1(c.subTitle));
    }
    form.SetCaptionSubTitle(QStringLiteral("P3"));
    EXPECT_EQ(form.SubTitle(), QStringLiteral(" [ Project: P3 ] "));
    // An empty sub-title takes the joining " - " away as well.
    form.SetSubTitle(QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("T (%1)").arg(version));
}

TEST_F(TravikForm, WithoutATitleOfItsOwnTheProgramsNameBeginsTheCaption)
{
    SetApplicationTitle(QString());
    // With an empty program name the comparisons below could pass without proving the fallback.
    ASSERT_FALSE(QCoreApplication::applicationName().isEmpty());
    EXPECT_EQ(ApplicationTitle(), QCoreApplication::applicationName());
    TTravikForm form;
    // A text set directly appears as given, without brackets or labels.
    form.SetSubTitle(QStringLiteral("ZAPRA V10 - OLE-Server"));
    EXPECT_EQ(form.windowTitle(), QCoreApplication::applicationName() + QStringLiteral(" (%1) - ZAPRA V10 - OLE-Server")
                                                                         .arg(ProgramFileVersion()));
}

TEST_F(TravikForm, SubTitleWordsInTheInterfaceLanguage)
{
    // The two entries replace the words before the mark and the project. Brackets, bars and colons
    // stay as they are.
    writeModule(QStringLiteral("DE"), {{62100, QStringLiteral("Halterungs-Nr.")}, {62101, QStringLiteral("Projekt")}});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    TTravikForm form;
    form.SetCaptionSubTitle(QStringLiteral("P1"), QStringLiteral("1-2-3"), QStringLiteral("H-7"));
    EXPECT_EQ(form.SubTitle(), QStringLiteral(" [ 1-2-3 | Halterungs-Nr.: H-7 | Projekt: P1 ] "));
}

// Records the arguments that arrive at the three-argument form, then lets the base class do its
// work.
class TFDrawingWindow : public TTravikForm
{
public:
    QStringList received;
    void SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo,
                            const QString &HangerMarkNo) override
    {
        received = {ProjectName, ZapraDrwNo, HangerMarkNo};
        TTravikForm::SetCaptionSubTitle(ProjectName, ZapraDrwNo, HangerMarkNo);
    }
};

TEST_F(TravikForm, ShortFormsOfTheSubTitleReachAnOverride)
{
    TFDrawingWindow window;
    // The call has to go through the base type: the override hides the base class's other forms of
    // that name, so two arguments would not compile on the window itself.
    TTravikForm &base = window;
    base.SetCaptionSubTitle(QStringLiteral("P"), QStringLiteral("1-1-1"));
    EXPECT_EQ(window.received, (QStringList{QStringLiteral("P"), QStringLiteral("1-1-1"), QString()}));
}

TEST_F(TravikForm, EveryWindowIsTopLevelAndEndsWithItsOwner)
{
    auto *owner = new QWidget;
    auto *form = new TTravikForm(owner);
    // Becomes null when the form is destroyed, so the test can ask about it without touching a
    // dead object.
    const QPointer<TTravikForm> alive(form);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), nullptr); // its own taskbar entry
    // The owner deletes the form although it is not its parent widget, so the test must not delete
    // it again.
    delete owner;
    EXPECT_TRUE(alive.isNull());
}

TEST_F(TravikForm, SizeAndStateTravelBetweenWindows)
{
    TTravikForm first;
    first.SetSizeAndState(50, 60, 420, 310, Qt::WindowNoState);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    first.setWindowState(Qt::WindowMaximized);
    // Lets the window take in the change of state before it is read.
    QCoreApplication::processEvents();
    const TFormSizeAndStateRec rec = first.SizeAndState();
    // The record keeps the normal size of 420 by 310 beside the maximized flag, not the size of
    // the maximized window.
    EXPECT_EQ(rec.Width, 420);
    EXPECT_EQ(rec.Height, 310);
    // The state is a set of flags, so one bit is tested and others may be set.
    EXPECT_TRUE(rec.WindowState & Qt::WindowMaximized);

    TTravikForm second;
    second.SetSizeAndState(rec);
    EXPECT_TRUE(second.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(second.SizeAndState().Width, 420);
}

TEST_F(TravikForm, EscapeClosesAWindowOnlyThroughItsCancelButton)
{
    TTravikForm form;
    auto *edit = new QLineEdit(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // There is no cancel button yet, so Escape has nothing to press and the window stays open.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    // This property is what marks the button as the one Escape presses.
    cancel->setProperty("ModalResult", mrCancel);
    // A child added to a window that is already visible stays hidden until it is shown.
    cancel->show();
    int clicks = 0;
    QObject::connect(cancel, &QPushButton::clicked, &form, [&form, &clicks] {
        ++clicks;
        form.done(mrCancel);
    });
    QTest::keyClick(edit, Qt::Key_Escape);
    // One click shows that the window closed through the button's handler and not beside it.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
}

} // namespace

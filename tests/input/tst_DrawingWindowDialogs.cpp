// The small dialogs of the drawing windows: what each reads from and writes
// to the support record, and what Escape and Cancel leave alone.

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "input/InputTestSupport.h"
#include "input/gui/EditStyleHookColorU.h"
#include "input/gui/Hzdim.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "input/gui/INFOZEILEN.h"
#include "input/gui/KOOR3D.h"
#include "input/gui/SCHWEISSNAHT.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every test starts and ends with a default-constructed KFields, because the dialogs read and
// write that one global record and a value left behind would reach the next test. Message boxes go
// to a scripted presenter, which records each request.
class DrawingWindowDialogs : public ::testing::Test
{
protected:
    void SetUp() override { KFields = TKFields(); }
    void TearDown() override { KFields = TKFields(); }

    // Gives the texts of the recorded boxes in the order they were asked for. Tests compare the
    // whole list, so an extra box fails them as much as a missing one.
    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    // Declared before the scope object, which holds its address: members are destroyed in reverse
    // order, so the scope ends while the presenter still exists.
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

TEST_F(DrawingWindowDialogs, CoordinatesAndRotationAreWrittenOnOkOnly)
{
    struct Case
    {
        double stored;
        int shown;
    };
    // Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and -0.5 gives 0. Rounding
    // halves up would show 13 for the first case.
    for (const Case c : {Case{12.5, 12}, Case{13.5, 14}, Case{-0.5, 0}, Case{45, 45}}) {
        KFields.K_DREH_Z = c.stored;
        // 7 and 8 are there to be overwritten: OK writes 0 to both the X and Y angles, whatever
        // the record held.
        KFields.K_DREH_X = 7;
        KFields.K_DREH_Y = 8;
        TFKOOR3D dialog;
        dialog.show();
        EXPECT_EQ(dialog.D_Z->value(), c.shown) << c.stored;
        EXPECT_EQ(dialog.tbD_Z->value(), c.shown);
        dialog.Button1->click();
        // The shown integer is what gets stored, so pressing OK without an edit already turns 12.5
        // into 12.
        EXPECT_EQ(KFields.K_DREH_Z, c.shown);
        EXPECT_EQ(KFields.K_DREH_X, 0.0);
        EXPECT_EQ(KFields.K_DREH_Y, 0.0);
    }

    KFields.K_KOOR_X = 1000;
    KFields.K_KOOR_Y = -250;
    KFields.K_KOOR_Z = 12;
    // The flag switches the edits to UNC display only. MM() still returns the stored -250, so the
    // record stays in millimetres in both unit systems.
    KFields.K_EINH_KZ = true;
    TFKOOR3D dialog;
    dialog.show();
    EXPECT_TRUE(dialog.K_X->IsUNC());
    EXPECT_EQ(dialog.K_Y->MM(), -250.0L);
    // Without this change the Escape check would prove nothing, since writing back an unedited 12
    // looks the same as not writing.
    dialog.K_Z->SetMM(300);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(KFields.K_KOOR_Z, 12.0) << "Escape writes nothing";
    TFKOOR3D again;
    again.show();
    again.K_Z->SetMM(300);
    again.Button1->click();
    EXPECT_EQ(KFields.K_KOOR_Z, 300.0);
    // K_X was shown in UNC and not edited; it must come back as exactly 1000, with no loss from
    // the conversion for display.
    EXPECT_EQ(KFields.K_KOOR_X, 1000.0);
}

TEST_F(DrawingWindowDialogs, SpinEditAndTrackBarFollowEachOtherWithOneChangeEach)
{
    TFKOOR3D dialog;
    dialog.show();
    // Both spies are attached after show(), so signals from filling the dialog are not counted.
    QSignalSpy spin(dialog.D_Z, &QSpinBox::valueChanged);
    QSignalSpy bar(dialog.tbD_Z, &QSlider::valueChanged);
    dialog.tbD_Z->setValue(45);
    EXPECT_EQ(dialog.D_Z->value(), 45);
    EXPECT_EQ(bar.count(), 1);
    // The spin box took the 45 without emitting valueChanged; an emission here could start the two
    // controls setting each other in turn.
    EXPECT_EQ(spin.count(), 0);
    // With the old text selected, the typed -30 replaces the 45 instead of being inserted into it.
    dialog.D_Z->selectAll();
    QTest::keyClicks(dialog.D_Z, QStringLiteral("-30"));
    EXPECT_EQ(dialog.D_Z->value(), -30);
    EXPECT_EQ(dialog.tbD_Z->value(), -30);
    EXPECT_EQ(bar.count(), 1) << "the track bar was set without its change event";
}

TEST_F(DrawingWindowDialogs, WeldTextsAreTakenAsTyped)
{
    KFields.K_NAHT = QStringLiteral("6");
    // A quarter inch is 6.35 mm, so the two texts deliberately disagree; a conversion between them
    // would show up in either field.
    KFields.K_NAHT_I = QStringLiteral("1/4\"");
    {
        // The inner block destroys this dialog before the record is read, so the check after it
        // covers both Escape and the destructor.
        TFSCHWEISS dialog;
        dialog.show();
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("6"));
        EXPECT_TRUE(dialog.Edit1->isReadOnly());
        EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("1/4\""));
        EXPECT_EQ(dialog.Edit2->maxLength(), 6);
        EXPECT_FALSE(dialog.ScrollBox1->isVisible());
        dialog.Button2->click();
        EXPECT_TRUE(dialog.ScrollBox1->isVisible());
        EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Resize window"));
        dialog.Button2->click();
        EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Show table >>"));
        dialog.Edit2->setText(QStringLiteral("8"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral("6"));
    TFSCHWEISS dialog;
    dialog.show();
    dialog.Edit2->setText(QStringLiteral("8"));
    dialog.Button1->click();
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral("8"));
    EXPECT_EQ(KFields.K_NAHT_I, QStringLiteral("1/4\"")) << "not converted from the mm text";
}

TEST_F(DrawingWindowDialogs, InfoLinesAreCountedWarnedAndStoredWithin80Characters)
{
    KFields.K_INFO1 = QStringLiteral("   left");
    KFields.K_INFO2 = QString(85, u'x');
    // The constructor fills the edits, and the 85 characters of K_INFO2 raise the box there,
    // before show(). Leading blanks are dropped on loading, so the 7 characters of K_INFO1 count
    // as 4.
    TFINFOZEILEN dialog;
    EXPECT_EQ(Boxes(), QStringList{"Max. size : 80 characters"}) << "warned while the dialog is made";
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("left"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("(4/80)"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("(85/80)"));
    // Drops the constructor's warning, so that the boxes checked below can only come from typing.
    messages.Clear();
    dialog.show();
    QTest::keyClicks(dialog.Edit3, QString(80, u'a'));
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(dialog.Label4->text(), QStringLiteral("(80/80)"));
    // The edit accepts the 81st character and counts it; the limit only warns here, and the cut to
    // 80 happens on OK.
    QTest::keyClicks(dialog.Edit3, QStringLiteral("b"));
    EXPECT_EQ(Boxes(), QStringList{"Max. size : 80 characters"}) << "at the 81st character";
    EXPECT_EQ(dialog.Label4->text(), QStringLiteral("(81/80)"));
    EXPECT_EQ(messages.Requests()[0].type, mtInformation);

    {
        // Made while K_INFO2 still holds 85 characters, so this dialog warns as well; the recorded
        // boxes are therefore not compared after this point.
        TFINFOZEILEN cancelled;
        cancelled.Edit1->setText(QStringLiteral("other"));
        cancelled.Button2->click();
    }
    EXPECT_EQ(KFields.K_INFO1, QStringLiteral("   left")) << "Cancel writes nothing";
    // The first dialog is still open with 4, 85 and 81 characters in its edits; OK stores 4, 80
    // and 80.
    dialog.Button1->click();
    EXPECT_EQ(KFields.K_INFO1, QStringLiteral("left"));
    EXPECT_EQ(KFields.K_INFO2, QString(80, u'x'));
    EXPECT_EQ(KFields.K_INFO3, QString(80, u'a')) << "stored cut to what the column holds";
}

TEST_F(DrawingWindowDialogs, ZDimensionIsTruncatedAndRefusedOutsideWhatTheFieldHolds)
{
    struct Case
    {
        double entered;
        bool closes;
        int zdim;
        const char *box;
    };
    // The value is cut towards zero before the range check: -0.4 becomes 0 and passes, while -1.2
    // becomes -1 and is refused. 12.9 gives 12, where rounding would give 13.
    for (const Case c : {Case{12.9, true, 12, nullptr}, Case{-0.4, true, 0, nullptr}, Case{32767, true, 32767, nullptr},
                         Case{-1.2, false, -1, "The input value must be equal or greater than 0"},
                         Case{40000, false, 40000, "The input value must be equal or less than 32767"}}) {
        SCOPED_TRACE(c.entered);
        messages.Clear();
        KFields.K_Z_MASS = 250;
        TFzdim dialog;
        dialog.show();
        EXPECT_EQ(dialog.Ek_z_mass->MM(), 250.0L);
        dialog.Ek_z_mass->SetMM(c.entered);
        dialog.Bok->click();
        // zdim is set even when the value is refused, so a caller has to look at the dialog result
        // before using it.
        EXPECT_EQ(dialog.zdim, c.zdim);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        EXPECT_EQ(Boxes(), c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList());
        if (!c.closes) {
            dialog.Bcancel->click(); // Cancel always closes
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
    KFields.K_EINH_KZ = true;
    TFzdim imperial;
    EXPECT_TRUE(imperial.Ek_z_mass->IsUNC());
}

TEST_F(DrawingWindowDialogs, UnitEditsKeepTheirTintWhileEnabledAndShowTheStylesColoursWhileDisabled)
{
    // Registered first, so that both unit edits are created and painted with the hook in place.
    RegisterEditStyleHook();
    QWidget host;
    auto *length = new TmmUncEdit(&host);
    auto *temperature = new TTemperatureEdit(&host);
    temperature->move(0, 40);
    const QColor tint(255, 255, 160);
    for (QWidget *edit : {static_cast<QWidget *>(length), static_cast<QWidget *>(temperature)}) {
        QPalette palette = edit->palette();
        // setColor without a group also sets the Disabled colour, so without the hook a disabled
        // edit would stay tinted.
        palette.setColor(QPalette::Base, tint); // every colour group, as a frame tints its edits
        edit->setPalette(palette);
    }
    host.show();
    QCoreApplication::processEvents();
    // Samples a painted pixel near the left edge at half height. The palette alone would not show
    // which colour the style really draws.
    const auto background = [](QWidget *edit) { return edit->grab().toImage().pixelColor(6, edit->height() / 2); };
    const QColor disabledBase = length->style()->standardPalette().color(QPalette::Disabled, QPalette::Base);
    // If the style's disabled colour equalled the tint, the comparisons below could not tell the
    // two states apart.
    ASSERT_NE(disabledBase, tint);
    for (QWidget *edit : {static_cast<QWidget *>(length), static_cast<QWidget *>(temperature)}) {
        EXPECT_EQ(background(edit), tint) << "enabled: its own tint";
        edit->setEnabled(false);
        EXPECT_EQ(background(edit), disabledBase) << "disabled: the style's colour";
        edit->setEnabled(true);
        EXPECT_EQ(background(edit), tint) << "enabled again: the tint at once";
    }
    // A plain line edit is not the hook's: disabled it keeps what it was given.
    auto *plain = new QLineEdit(&host);
    QPalette palette = plain->palette();
    palette.setColor(QPalette::Base, tint);
    plain->setPalette(palette);
    plain->setEnabled(false);
    EXPECT_EQ(plain->palette().color(QPalette::Disabled, QPalette::Base), tint);
}

} // namespace

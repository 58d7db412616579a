// The designer's road through the input form's picture: the heights an
// engineer types into the fields over the configuration picture, in both
// height modes, are shown whole (an elevation of 12500 mm read "l2500" when
// the field was only 40 pixels wide) and the fields stay on the picture.

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/CblTools.h"
#include "data/CatalogueFixture.h"
#include "input/InputTestSupport.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/uSettingCopyTable.h"

#include <QComboBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Works on the real input form over the catalogue data, so the fields are placed and sized as the
// program does it.
class WalkDesignFields : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
        form = std::make_unique<TFMIV100>();
        form->show();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the form goes while the catalogue fixture is
        // still in place.
        form.reset();
        QCoreApplication::processEvents();
        CatalogueFixture::TearDown();
    }

    // Takes the same path as stored data: the configuration number and position go into the global
    // KFields, a settings dictionary is built from them, and the form is filled from that. Fields
    // of KFields not set here keep what they held before.
    void Load(int configuration)
    {
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-1"));
        KFields.K_LAST = 5;
        TSettingsDictionary dictionary;
        BuildSettingsFromKfields(dictionary);
        form->SetGuiData(dictionary);
    }

    std::unique_ptr<TFMIV100> form;
};

/// Whether an edit shows its whole text inside its frame and margins.
bool HeightFieldShowsWholeText(const QLineEdit &edit)
{
    // The room for text is the width less the frame, 2 pixels of inner margin and the text
    // margins, each on both sides. With a 2 pixel frame and no text margins, a field 40 wide
    // leaves 32. Text that exactly fills the room already counts as cut off.
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins margins = edit.textMargins();
    const int room = edit.width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    return edit.fontMetrics().horizontalAdvance(edit.text()) < room;
}

TEST_F(WalkDesignFields, HeightsTypedOnThePictureAreShownWholeInBothModesAndUnits)
{
    struct Case
    {
        int configuration;
        bool notations;
        int units; // 0 metric, 2 feet and inches
        double mm; // what the engineer types
    };
    // Negative values and 105000 make the millimetre texts longer, and feet and inches are longer
    // still. The height differences are tried with positive values only.
    const Case cases[] = {
        {101, true, 0, 12500},   {101, true, 0, -1500},  {101, true, 0, 105000}, {101, false, 0, 6000},
        {103, true, 0, 12500},   {103, false, 0, 2600},  {111, true, 0, -12500}, {111, false, 0, 1200},
        {101, true, 2, 12500},   {103, true, 2, -1500},  {101, false, 2, 6000},
    };
    // Counts the fields really checked. Fields that are null are skipped, so without the final
    // minimum of 20 the test could pass having looked at very few.
    int fields = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("configuration %1, %2, units %3, %4 mm")
                         .arg(c.configuration)
                         .arg(c.notations ? QStringLiteral("notations") : QStringLiteral("differences"))
                         .arg(c.units)
                         .arg(c.mm)
                         .toStdString());
        Load(c.configuration);
        form->cbUnitSystem->setCurrentIndex(c.units);
        form->resize(1100, 700);
        QTest::qWait(20);
        // The mode is chosen after the form has its size and unit, so the fields are measured in
        // the layout the user would see.
        if (c.notations)
            form->KotenKnopfClick(nullptr);
        else
            form->DiffKnopfClick(nullptr);
        QCoreApplication::processEvents();
        ASSERT_NE(form->EditFeld[1], nullptr);
        // The array is used from index 1, and a configuration need not fill all eight places. Only
        // the first field is required.
        for (int i = 1; i <= 8; ++i) {
            TmmUncEdit *field = form->EditFeld[i];
            if (field == nullptr)
                continue;
            ++fields;
            field->SetMM(c.mm);
            QCoreApplication::processEvents();
            EXPECT_TRUE(HeightFieldShowsWholeText(*field)) << field->objectName().toStdString() << ": \""
                                                << field->text().toStdString() << "\" in " << field->width();
            // geometry() is given in the parent's coordinates, so this comparison relies on the
            // fields being direct children of DBImagePanel.
            EXPECT_TRUE(form->DBImagePanel->rect().contains(field->geometry()))
                << field->objectName().toStdString() << " leaves the picture";
        }
    }
    EXPECT_GE(fields, 20);
}

} // namespace

#pragma once

// Typing a support into the input form as a user does: the edits focused,
// their text selected and replaced by keys, left with Tab.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmValueEdits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zapra::test {

inline void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

/// The static support of demo configuration 101 that the calculation
/// designs: mark, 10 kN, pipe 114.3 mm at 200 degC moving -20 mm, a
/// headroom of 2600 mm (its one difference). False when a control is missing.
inline bool TypeStaticSupport101(TFMIV100 &form, const QString &mark)
{
    TypeInto(form.UPOS, mark);
    auto *input = qobject_cast<TfrmStaticInput *>(form.frmInput);
    if (input == nullptr || form.ABHG_NR->Value() + form.ABHG_GROUP_100 != 101)
        return false;
    TypeInto(input->frmStaticLoads->frmHotColdLoad->edLoad, QStringLiteral("10"));
    TypeInto(input->frmPipeData1->frmPipeDiameter->editMmUncDistance, QStringLiteral("114.3"));
    TypeInto(input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1, QStringLiteral("200"));
    TypeInto(input->frmStaticMovement1->frmVerticalMovement->editMmUncDistance, QStringLiteral("-20"));
    QTest::mouseClick(form.DiffKnopf, Qt::LeftButton);
    if (form.EditFeld[1] == nullptr)
        return false;
    TypeInto(form.EditFeld[1], QStringLiteral("2600"));
    QTest::qWait(600); // the frames' broadcasts
    return form.Weiter->isEnabled();
}

} // namespace zapra::test

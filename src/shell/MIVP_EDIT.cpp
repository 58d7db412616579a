/*
 * Builds a modal form in code for the header values of one project and holds them in its widgets.
 * The constructor creates the fields row by row and ends by blanking them through
 * InitializeEditFields, which a caller can use again to load a project's values before showing the
 * dialog. Save passes through SaveClick, which accepts only with a project name, while Cancel
 * rejects at once. Nothing is written to a database here: the caller reads the public edit widgets
 * after the dialog has closed, while the dialog object still exists.
 */
#include "shell/MIVP_EDIT.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFMIVP_EDIT::TFMIVP_EDIT(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FMIVP_EDIT"));
    setWindowTitle(QStringLiteral("Project description"));
    auto *form = new QFormLayout();
    // Widths as the project table holds them.
    const auto line = [&](const char *name, const QString &caption, int width) {
        // Creates the edit and appends its row at once, so the order of the calls below is the
        // order of the rows, and by Qt's default also the Tab order.
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(width);
        form->addRow(caption, edit);
        return edit;
    };
    EditPrjName = line("EditPrjName", QStringLiteral("Project name"), 80);
    EditF_SYS = line("EditF_SYS", QStringLiteral("System designation"), 20);
    EditF_ANL = line("EditF_ANL", QStringLiteral("Plant number"), 20);
    MemoPrjDescription = new QPlainTextEdit(this);
    MemoPrjDescription->setObjectName(QStringLiteral("MemoPrjDescription"));
    MemoPrjDescription->setFixedHeight(60);
    // Tab goes on to the next field, as in every other edit of the dialog.
    MemoPrjDescription->setTabChangesFocus(true);
    LimitTextLength(MemoPrjDescription, 400);
    form->addRow(QStringLiteral("Description"), MemoPrjDescription);
    EditF_BEST = line("EditF_BEST", QStringLiteral("Customer"), 20);
    auto *offer = new QHBoxLayout();
    const auto number = [&](const char *name) {
        // Unlike the text helper, this adds no row: the three number edits share one row and are
        // placed in it by hand below.
        auto *edit = new TIntegerEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetMin(0);
        edit->SetMax(999999);
        return edit;
    };
    EditF_KD_KOM_NR_1 = number("EditF_KD_KOM_NR_1");
    EditF_KD_KOM_NR_2 = number("EditF_KD_KOM_NR_2");
    EditF_KD_KOM_NR_3 = number("EditF_KD_KOM_NR_3");
    offer->addWidget(EditF_KD_KOM_NR_1);
    // Fixed text between the first and second number, stored in no field: 12, 345 and 6 show as
    // "12 - 8 - 345 6".
    offer->addWidget(new QLabel(QStringLiteral("- 8 -"), this));
    offer->addWidget(EditF_KD_KOM_NR_2);
    offer->addWidget(EditF_KD_KOM_NR_3);
    form->addRow(QStringLiteral("Offer number"), offer);
    EditF_BEST_KOM_NR = line("EditF_BEST_KOM_NR", QStringLiteral("Customer commission number"), 20);
    EditF_BEST_NR = line("EditF_BEST_NR", QStringLiteral("Order number"), 15);
    EditF_BEARB = line("EditF_BEARB", QStringLiteral("Responsible person"), 20);
    EditF_FREI_UEBER = line("EditF_FREI_UEBER", QStringLiteral("Title block field description"), 21);
    EditF_FREI_TEXT = line("EditF_FREI_TEXT", QStringLiteral("Title block field information"), 21);
    EditF_SCHRIFT_1 = line("EditF_SCHRIFT_1", QStringLiteral("Further information 1"), 20);
    EditF_SCHRIFT_2 = line("EditF_SCHRIFT_2", QStringLiteral("Further information 2"), 20);

    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    // Enter in a line edit presses Save, so it takes the same name check as a click.
    SaveButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(SaveButton, &QPushButton::clicked, this, &TFMIVP_EDIT::SaveClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Must stay after the last field is created, because it writes to every edit through its
    // pointer.
    InitializeEditFields({}, {}, {}, 0, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, {});
}

// The parameters do not follow the form's order: name and description come last. Neighbouring
// strings share one type, so two swapped arguments compile without complaint.
void TFMIVP_EDIT::InitializeEditFields(const QString &newF_SYS, const QString &newF_ANL, const QString &newF_BEST,
                                       int newF_KD_KOM_NR_1, int newF_KD_KOM_NR_2, int newF_KD_KOM_NR_3,
                                       const QString &newF_BEST_KOM_NR, const QString &newF_BEST_NR,
                                       const QString &newF_BEARB, const QString &newF_FREI_UEBER,
                                       const QString &newF_FREI_TEXT, const QString &newF_SCHRIFT_1,
                                       const QString &newF_SCHRIFT_2, const QString &newPrjName,
                                       const QString &newPrjDescription)
{
    // QLineEdit cuts a text to its maximum length: of 25 characters given here, the first 20
    // remain and are what a caller reads back.
    EditF_SYS->setText(newF_SYS);
    EditF_ANL->setText(newF_ANL);
    EditF_BEST->setText(newF_BEST);
    EditF_KD_KOM_NR_1->SetValue(newF_KD_KOM_NR_1);
    EditF_KD_KOM_NR_2->SetValue(newF_KD_KOM_NR_2);
    EditF_KD_KOM_NR_3->SetValue(newF_KD_KOM_NR_3);
    EditF_BEST_KOM_NR->setText(newF_BEST_KOM_NR);
    EditF_BEST_NR->setText(newF_BEST_NR);
    EditF_BEARB->setText(newF_BEARB);
    EditF_FREI_UEBER->setText(newF_FREI_UEBER);
    EditF_FREI_TEXT->setText(newF_FREI_TEXT);
    EditF_SCHRIFT_1->setText(newF_SCHRIFT_1);
    EditF_SCHRIFT_2->setText(newF_SCHRIFT_2);
    EditPrjName->setText(newPrjName);
    MemoPrjDescription->setPlainText(newPrjDescription);
}

void TFMIVP_EDIT::SaveClick()
{
    // Trimming serves the test only: "   " is refused, while " A " is accepted and keeps its
    // spaces in the field.
    if (EditPrjName->text().trimmed().isEmpty()) {
        FormMsgErrorOk(this, QStringLiteral("Project name must be specified!"));
        EditPrjName->setFocus();
        // Leaving without accept() keeps the dialog open with all entries intact.
        return;
    }
    accept();
}

#include "moc_MIVP_EDIT.cpp"

#include "forms/LMULSELCT.h"

#include "common/LanguageModules.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr TResStringRec SNumberOfRecords{62310, "Number of records: "};

} // namespace

TFMULSELECT::TFMULSELECT(QWidget *owner)
    : T_TemplateFormSelGrids(owner)
{
    setObjectName(QStringLiteral("FMULSELECT"));
    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(56);
    WEITER = new QPushButton(QStringLiteral("OK"), Panel6);
    WEITER->setObjectName(QStringLiteral("WEITER"));
    WEITER->setEnabled(false);
    WEITER->setFixedWidth(70);
    // Enter therefore confirms the dialog once OK is enabled.
    WEITER->setDefault(true);
    StatusBar1 = new QStatusBar(Panel6);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto *bottom = new QVBoxLayout(Panel6);
    bottom->setContentsMargins(0, 2, 0, 0);
    auto *row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(WEITER);
    row->addStretch();
    bottom->addLayout(row);
    bottom->addWidget(StatusBar1);
    FormLayout()->addWidget(Panel6);

    connect(WEITER, &QPushButton::clicked, this, [this] { accept(); });
}

void TFMULSELECT::showEvent(QShowEvent *event)
{
    // The base call must come first: it runs FormCreate if needed, which opens the query counted
    // below.
    T_TemplateFormSelGrids::showEvent(event);
    StatusBar1->showMessage(LoadResString(SNumberOfRecords) + QString::number(SelektQuery.RecordCount()));
}

void TFMULSELECT::FormResize()
{
    // A viewport of 300 pixels gives 208; below 192 the width stays at 100.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        grid->setColumnWidth(2, std::max(grid->viewport()->width() - 92, 100));
}

void TFMULSELECT::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through done as well, so keys already on the right are still appended.
        reject();
        return;
    }
    T_TemplateFormSelGrids::keyPressEvent(event);
}

void TFMULSELECT::ToDoAfterNewSelction(QObject *Sender)
{
    T_TemplateFormSelGrids::ToDoAfterNewSelction(Sender);
    WEITER->setEnabled(!StringGrid2->IsEmpty());
}

void TFMULSELECT::FormClose()
{
    T_TemplateFormSelGrids::FormClose();
    if (MultiSelectionKeys == nullptr || StringGrid2->IsEmpty())
        return;
    // Row 0 is the title, so a RowCount of 4 yields three keys.
    for (int row = 1; row < StringGrid2->RowCount(); ++row)
        MultiSelectionKeys->append(StringGrid2->Cells(5, row));
}

#include "moc_LMULSELCT.cpp"

/*
 * Shows a folder tree opened at DialogStartFolder(); OK merely ends the dialog as accepted, and
 * the choice stays in the tree as its current item.
 */
#include "common/gui/DirSelWindow.h"

#include "common/diafeld.h"
#include "common/gui/DirTree.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFDirSelWindow::TFDirSelWindow(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FDirSelWindow"));
    setWindowTitle(QStringLiteral("Select ZAPRA project path"));

    DirTree1 = new TDirTree(this);
    DirTree1->setObjectName(QStringLiteral("DirTree1"));
    DirTree1->SetInitialDirectory(DialogStartFolder());
    DirTree1->SetDirectory(DialogStartFolder());
    // Expanding fires the tree's itemExpanded handler, which reads this level. There is no current
    // item when no root holds the start folder.
    if (QTreeWidgetItem *home = DirTree1->currentItem())
        home->setExpanded(true);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DirTree1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(300, 420);
}

void TFDirSelWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys go to the base class, which lets Return press the default button.
    QDialog::keyPressEvent(event);
}

#include "moc_DirSelWindow.cpp"

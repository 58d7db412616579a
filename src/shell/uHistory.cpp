/*
 * Shows the change log in a read-only dialog. ShowHistory runs the dialog, whose constructor
 * builds the controls and ends with FormCreate, which fills the text from ChangeLogText. The text
 * comes from resources compiled into the program, so no file on disk is needed.
 */
#include "shell/uHistory.h"

#include "common/LanguageModules.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFHistory::TFHistory(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FHistory"));
    setWindowTitle(QStringLiteral("Change LOG of ZAPRA V 10"));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(btnOk, 0, Qt::AlignHCenter);
    resize(640, 480);
    // Has to come last: it writes into RichEdit1, which must exist by then.
    FormCreate();
}

QString TFHistory::ChangeLogText()
{
    // The change log of the user-interface language (CHANGELOG.DE beside
    // CHANGELOG), else the program's own.
    if (const TLanguageModuleHandle module = CurrentResourceModule()) {
        // The module file's suffix picks the resource: a name ending in ".de" gives "DE" and so
        // CHANGELOG.DE. A language without such a resource falls through to the general log below.
        QFile translated(QStringLiteral(":/zapra/shell/CHANGELOG.") + QFileInfo(module->FileName()).suffix().toUpper());
        if (translated.open(QIODevice::ReadOnly))
            return QString::fromUtf8(translated.readAll());
    }
    QFile log(QStringLiteral(":/zapra/shell/CHANGELOG"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

void TFHistory::FormCreate()
{
    RichEdit1->clear();
    RichEdit1->setPlainText(ChangeLogText());
}

void ShowHistory(QWidget *owner)
{
    TFHistory history(owner);
    history.exec();
}

#include "moc_uHistory.cpp"

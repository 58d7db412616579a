#include "common/gui/TravikFormTemplate.h"

#include "common/LanguageModules.h"

#include <QGuiApplication>

namespace {

constexpr TResStringRec SHangerMarkNo{62100, "Hanger mark no."};
constexpr TResStringRec SProject{62101, "Project"};

} // namespace

TTravikForm::TTravikForm(QWidget *owner)
    : TTemplateFormMultiLang(owner)
{
    SetFormTitle();
}

void TTravikForm::SetSubTitle(const QString &value)
{
    FCaptionSubTitle = value;
    SetFormTitle();
}

void TTravikForm::SetSizeAndState(int paramLeft, int paramTop, int paramWidth, int paramHeight,
                                  Qt::WindowStates paramWindowState)
{
    SetFormSizeAndState(this, paramLeft, paramTop, paramWidth, paramHeight, paramWindowState);
}

void TTravikForm::SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo, const QString &HangerMarkNo)
{
    QStringList parts;
    if (const QString drawing = ZapraDrwNo.trimmed(); !drawing.isEmpty())
        parts << drawing;
    if (const QString mark = HangerMarkNo.trimmed(); !mark.isEmpty())
        parts << LoadResString(SHangerMarkNo) + QStringLiteral(": ") + mark;
    if (const QString project = ProjectName.trimmed(); !project.isEmpty())
        parts << LoadResString(SProject) + QStringLiteral(": ") + project;
    SetSubTitle(QStringLiteral(" [ %1 ] ").arg(parts.join(QStringLiteral(" | "))));
}

void TTravikForm::FormCreate()
{
    SetFormTitle();
}

void TTravikForm::SetFormTitle()
{
    QString caption = QGuiApplication::applicationDisplayName() + QStringLiteral(" (") + FileVersionInfo1.DateiVersion();
    if (FCaptionSubTitle.isEmpty())
        caption += QLatin1Char(')');
    else
        caption += QStringLiteral(") - ") + FCaptionSubTitle;
    setWindowTitle(caption);
}

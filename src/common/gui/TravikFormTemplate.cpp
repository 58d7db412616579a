#include "common/gui/TravikFormTemplate.h"

#include "common/LanguageModules.h"

#include <QCoreApplication>

namespace {

constexpr TResStringRec SHangerMarkNo{62100, "Hanger mark no."};
constexpr TResStringRec SProject{62101, "Project"};

QString &ApplicationTitleSlot()
{
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle()
{
    // A program that sets no title of its own (the automation server) is
    // titled by its name, so its captions never begin with a blank.
    const QString &title = ApplicationTitleSlot();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void SetApplicationTitle(const QString &title)
{
    ApplicationTitleSlot() = title;
}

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

void TTravikForm::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    KeepWindowOnScreen(this);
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

QString TTravikForm::SubTitleInLanguage(const QString &subTitle)
{
    // A sub-title is a window's own text, whole or in brackets.
    if (const QString whole = TranslatedWindowText(subTitle); whole != subTitle)
        return whole;
    const QString trimmed = subTitle.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
        const QString inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
        if (const QString translated = TranslatedWindowText(inner); translated != inner)
            return QStringLiteral(" [ %1 ] ").arg(translated);
    }
    if (const QString translated = TranslatedWindowText(trimmed); translated != trimmed)
        return translated;
    // A window's name before the drawing's brackets: "Review  [ 17-3-4 ]".
    if (const qsizetype bracket = subTitle.indexOf(QLatin1String(" [")); bracket > 0) {
        const QString head = subTitle.left(bracket).trimmed();
        if (const QString translated = TranslatedWindowText(head); translated != head)
            return subTitle.left(subTitle.indexOf(head)) + translated + subTitle.mid(subTitle.indexOf(head) + head.size());
    }
    return subTitle;
}

void TTravikForm::SetFormTitle()
{
    QString caption = ApplicationTitle() + QStringLiteral(" (") + FileVersionInfo1.DateiVersion();
    if (FCaptionSubTitle.isEmpty())
        caption += QLatin1Char(')');
    else
        caption += QStringLiteral(") - ") + SubTitleInLanguage(FCaptionSubTitle);
    setWindowTitle(caption);
}

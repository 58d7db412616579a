/*
 * Builds and keeps the window title: application title, file version, then an optional sub-title.
 * The application title is one value shared by the whole program, while the sub-title and its
 * flags belong to each window. Every setter stores its state first and then calls SetFormTitle,
 * which composes the caption afresh from that state. When the language changes, FormTextsRead
 * either replays the last SetCaptionSubTitle call or just composes the title again, depending on
 * which setter ran last.
 */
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

/// A sub-title that is the window's own name in the user-interface language:
/// whole or in brackets " [ ... ] "; any other stays as it is.
QString SubTitleInLanguage(const QString &subTitle)
{
    // The lookup hands back its input when it has no translation, so a changed text is the sign of
    // a hit. The untrimmed text is tried first, so that a name listed with its own blanks is found
    // as it stands.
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
    return subTitle;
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
    // Only stores the text: a window already open shows it after its next SetFormTitle.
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
    FSubTitleIsData = false;
    FCaptionBuilt = false;
    SetFormTitle();
}

void TTravikForm::SetDataSubTitle(const QString &value)
{
    // Cleared here and not in SetBuiltSubTitle, because SetCaptionSubTitle goes through that
    // method too and needs the flag to stay true.
    FCaptionBuilt = false;
    SetBuiltSubTitle(value);
}

void TTravikForm::SetBuiltSubTitle(const QString &value)
{
    FCaptionSubTitle = value;
    FSubTitleIsData = true;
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
    // Built of the program's words and data: built again in a new language.
    FCaptionBuilt = true;
    // The raw arguments are kept, not the joined text, since the labels between them change with
    // the language.
    FCaptionArguments = {ProjectName, ZapraDrwNo, HangerMarkNo};
    SetBuiltSubTitle(QStringLiteral(" [ %1 ] ").arg(parts.join(QStringLiteral(" | "))));
}

void TTravikForm::FormTextsRead()
{
    if (FCaptionBuilt) {
        // A copy, as the call below assigns FCaptionArguments again. The call is virtual, so a
        // derived window's own version rebuilds its sub-title.
        const QStringList arguments = FCaptionArguments;
        SetCaptionSubTitle(arguments.value(0), arguments.value(1), arguments.value(2));
    } else {
        SetFormTitle();
    }
}

void TTravikForm::FormCreate()
{
    SetFormTitle();
}

void TTravikForm::SetFormTitle()
{
    // With version 1.2 and sub-title Options, the title T becomes "T (1.2) - Options"; without
    // one, "T (1.2)".
    QString caption = ApplicationTitle() + QStringLiteral(" (") + FileVersionInfo1.DateiVersion();
    if (FCaptionSubTitle.isEmpty())
        caption += QLatin1Char(')');
    else
        caption += QStringLiteral(") - ") + (FSubTitleIsData ? FCaptionSubTitle : SubTitleInLanguage(FCaptionSubTitle));
    setWindowTitle(caption);
}

#include "moc_TravikFormTemplate.cpp"

#pragma once

// The base window of the program's modules: its title names the program,
// its file version and what the window works on (drawing, hanger mark,
// project); its size and state travel between windows as one record.

#include "common/FileVersionInfo.h"
#include "common/gui/FormUtils.h"
#include "common/gui/TemplateFormMultiLang.h"

/// The application title that begins every window's title ("ZAPRA V10").
/// The program keeps it itself: set as Qt's application display name, the
/// window system integration would append it to every title a second time.
/// Until one is set it is the program's name (QCoreApplication).
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

class TTravikForm : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TTravikForm(QWidget *owner = nullptr);

    /// The version block of the program file, shown in the title.
    TFileVersionInfo FileVersionInfo1;

    QString SubTitle() const { return FCaptionSubTitle; }
    /// Stores the sub-title, a program text (the window's name), and
    /// rebuilds the title; the title shows it in the user-interface language.
    void SetSubTitle(const QString &value);
    /// A sub-title that is data (a project's name) or built in the language
    /// already: shown as it is.
    void SetDataSubTitle(const QString &value);

    /// Normal bounds and window state.
    TFormSizeAndStateRec SizeAndState() const { return GetFormSizeAndState(this); }
    void SetSizeAndState(const TFormSizeAndStateRec &rec) { SetFormSizeAndStateRec(this, rec); }
    void SetSizeAndState(int paramLeft, int paramTop, int paramWidth, int paramHeight,
                         Qt::WindowStates paramWindowState);

    /// The sub-title " [ drawing | Hanger mark no.: mark | Project: name ] "
    /// of the non-empty (trimmed) arguments; built again when the language
    /// changes.
    virtual void SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo = QString(),
                                    const QString &HangerMarkNo = QString());

    /// The creation step derived windows run first in their own: the title.
    void FormCreate();
    /// Title: application title, " (", file version, ")"; with a sub-title
    /// ") - " and the sub-title in place of the closing ")".
    void SetFormTitle();

protected:
    /// A sub-title a SetCaptionSubTitle builds (in the language already).
    void SetBuiltSubTitle(const QString &value);
    /// The title is built, never read from the language module.
    void FormTextsRead() override;
    /// A window never opens beyond its screen: the size it was handed (the
    /// main window's, a stored one) is fitted into the available area.
    void showEvent(QShowEvent *event) override;

private:
    QString FCaptionSubTitle;
    bool FSubTitleIsData = false;
    bool FCaptionBuilt = false;
    QStringList FCaptionArguments;
};

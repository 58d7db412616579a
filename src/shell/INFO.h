#pragma once

// The about box: the product label, the program's product version, its
// file version and the date of the program file.

#include "common/FileVersionInfo.h"
#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QPushButton;

class TFAboutBox : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFAboutBox(QWidget *owner = nullptr);

    TFileVersionInfo FileVersionInfo1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *lblVersionDate;
    QPushButton *OKButton;

    /// The box at the middle of `mainWindow`: top = its top + trunc(height
    /// / 2 - 138), left = its left + trunc(width / 2 - 153).
    void PlaceOver(const QWidget *mainWindow);

protected:
    void FormCreate();
    /// F10 prints an image of the box, Escape closes it.
    void keyPressEvent(QKeyEvent *event) override;
    void PrintImage();
};

/// Shows the about box modally over the main window and frees it.
void ShowAboutBox(QWidget *mainWindow);

#pragma once

// The windows of a calculation started from a window: the wait window
// "Calculation in progress" centred on the calling window, the busy cursor
// while it is shown, and the calling window's status panel (it shows
// "AUTO" when a hanger preselection had to be dropped). The input form
// hands these to CalculateSupport; batch runs pass none.

#include "calc/Miv15Warten.h"
#include "common/gui/TemplateFormMultiLang.h"

#include <QLabel>
#include <QPointer>

#include <memory>

/// The wait window: caption "ZAPRA" and one text; F10 prints its image.
class TFWarten : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFWarten(QWidget *owner = nullptr);

    /// Asks for a printer and prints the window's image on it.
    void PrintImage();

    QLabel *StaticText2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// A calling window as the calculation sees it; a null window stands for
/// none (the wait window is centred on the screen).
class TCalculationFormWindow : public ICalculationForm
{
public:
    explicit TCalculationFormWindow(QWidget *form);
    ~TCalculationFormWindow() override;

    void ShowWaitWindow() override;
    void RefreshWaitWindow() override;
    void CloseWaitWindow() noexcept override;

    /// The wait window while it is shown.
    TFWarten *WaitWindow() const { return m_wait.get(); }

private:
    QPointer<QWidget> m_form;
    std::unique_ptr<TFWarten> m_wait;
    bool m_busyCursor = false;
};

/// A status panel that is a label (a status bar's field).
class TCalculationStatusLabel : public ICalculationStatusPanel
{
public:
    explicit TCalculationStatusLabel(QLabel *label) : m_label(label) {}
    void SetText(const QString &text) override;

private:
    QPointer<QLabel> m_label;
};

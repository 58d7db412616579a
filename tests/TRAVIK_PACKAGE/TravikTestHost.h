#pragma once

// A shown, active window holding one control under test (objectName
// "edTest") with its unit label ("lblUnit"), a plain edit to move the focus
// to ("edNext") and a button that cancels the window ("btnCancel").

#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// Names a parameterised test case by the `name` of its parameter.
struct CaseName
{
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P> &param) const
    {
        return param.param.name;
    }
};

/// Counts beeps while it lives.
class BeepCounter
{
public:
    BeepCounter() : m_previous(SetBeepHandler([this] { ++m_count; })) {}
    ~BeepCounter() { SetBeepHandler(std::move(m_previous)); }
    int count() const { return m_count; }

private:
    int m_count = 0;
    TBeepHandler m_previous;
};

template <class T>
class ControlHost
{
public:
    ControlHost()
    {
        auto *layout = new QGridLayout(&m_window);
        auto *control = new T(&m_window);
        control->setObjectName(QStringLiteral("edTest"));
        auto *unit = new QLabel(&m_window);
        unit->setObjectName(QStringLiteral("lblUnit"));
        auto *next = new QLineEdit(&m_window);
        next->setObjectName(QStringLiteral("edNext"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), &m_window);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        cancel->setProperty("ModalResult", mrCancel);
        layout->addWidget(control, 0, 0);
        layout->addWidget(unit, 0, 1);
        layout->addWidget(next, 1, 0);
        layout->addWidget(cancel, 1, 1);
        next->setFocus(); // the control is entered only when a test enters it
        m_window.show();
        m_window.activateWindow();
        m_active = QTest::qWaitForWindowActive(&m_window);
    }

    bool active() const { return m_active; }
    QWidget &window() { return m_window; }
    T *control() { return m_window.findChild<T *>(QStringLiteral("edTest")); }
    QLabel *unitLabel() { return m_window.findChild<QLabel *>(QStringLiteral("lblUnit")); }
    QLineEdit *next() { return m_window.findChild<QLineEdit *>(QStringLiteral("edNext")); }
    QPushButton *cancel() { return m_window.findChild<QPushButton *>(QStringLiteral("btnCancel")); }

    /// Tabs into the control (its text gets selected).
    void enter() { control()->setFocus(Qt::TabFocusReason); }
    /// Tabs to the next edit.
    void leave() { next()->setFocus(Qt::TabFocusReason); }
    /// Clicks the cancel button (which takes the focus).
    void clickCancel() { QTest::mouseClick(cancel(), Qt::LeftButton); }
    bool controlHasFocus() const { return QApplication::focusWidget() == m_window.findChild<T *>(QStringLiteral("edTest")); }

    /// Enters the control, clears it and types `keys`.
    void typeFresh(const QString &keys)
    {
        enter();
        control()->QLineEdit::clear();
        QTest::keyClicks(control(), keys);
    }

    void paste(const QString &clip)
    {
        QApplication::clipboard()->setText(clip);
        QTest::keySequence(control(), QKeySequence::Paste);
    }

private:
    QWidget m_window;
    bool m_active = false;
};

/// Records the message boxes shown while it lives.
struct RecordedBoxes
{
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};

    QStringList texts() const
    {
        QStringList result;
        for (const TMessageRequest &r : presenter.Requests())
            result << r.text;
        return result;
    }
};

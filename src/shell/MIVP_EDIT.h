#pragma once

// "Project description": the header values of one project, for a new
// project or a change of one. "Save" needs a project name.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TIntegerEdit;

class TFMIVP_EDIT : public QDialog
{
    Q_OBJECT
public:
    explicit TFMIVP_EDIT(QWidget *owner = nullptr);

    QLineEdit *EditPrjName;
    QLineEdit *EditF_SYS;
    QLineEdit *EditF_ANL;
    QPlainTextEdit *MemoPrjDescription;
    QLineEdit *EditF_BEST;
    TIntegerEdit *EditF_KD_KOM_NR_1;
    TIntegerEdit *EditF_KD_KOM_NR_2;
    TIntegerEdit *EditF_KD_KOM_NR_3;
    QLineEdit *EditF_BEST_KOM_NR;
    QLineEdit *EditF_BEST_NR;
    QLineEdit *EditF_BEARB;
    QLineEdit *EditF_FREI_UEBER;
    QLineEdit *EditF_FREI_TEXT;
    QLineEdit *EditF_SCHRIFT_1;
    QLineEdit *EditF_SCHRIFT_2;
    QPushButton *SaveButton;
    QPushButton *CancelButton;

    void InitializeEditFields(const QString &newF_SYS, const QString &newF_ANL, const QString &newF_BEST,
                              int newF_KD_KOM_NR_1, int newF_KD_KOM_NR_2, int newF_KD_KOM_NR_3,
                              const QString &newF_BEST_KOM_NR, const QString &newF_BEST_NR, const QString &newF_BEARB,
                              const QString &newF_FREI_UEBER, const QString &newF_FREI_TEXT,
                              const QString &newF_SCHRIFT_1, const QString &newF_SCHRIFT_2, const QString &newPrjName,
                              const QString &newPrjDescription);

    /// "Save": accepts unless the name is empty ("Project name must be
    /// specified!", the focus on the name).
    void SaveClick();
};

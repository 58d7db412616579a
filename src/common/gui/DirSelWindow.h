#pragma once

// The folder selection window of the ERP export: a folder tree starting at
// the user's home folder and an OK button. The caller shows it modally and
// reads the tree's selected folder afterwards.

#include <QDialog>

class QPushButton;
class TDirTree;

class TFDirSelWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TFDirSelWindow(QWidget *owner = nullptr);

    TDirTree *DirTree1;
    QPushButton *Button1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

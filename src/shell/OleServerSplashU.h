#pragma once

#include <QWidget>

class QLabel;

/// The notice shown while the automation server starts.
class TFOleServerSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFOleServerSplash(QWidget *owner = nullptr);
    QLabel *lblInfo;
};

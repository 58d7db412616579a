#pragma once

// "Send drawings via e-mail": the backup of the chosen drawings written
// into a private temporary folder and handed to the desktop's mail program
// as the attachment of a new message.

#include "lists/gui/MIVS8.h"
#include "platform/mail/Mail.h"

class TFMIVS8mail : public TFMIVS8
{
    Q_OBJECT
public:
    explicit TFMIVS8mail(QWidget *owner = nullptr);

    void FormCreate() override;
    /// The whole send.
    void StartClick() override;

    /// The mail program's hand-over (tests replace it).
    std::function<zapra::mail::TMailHandOver(const zapra::mail::TMailMessage &)> HandOver;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

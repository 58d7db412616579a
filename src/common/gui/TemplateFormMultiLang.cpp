#include "common/gui/TemplateFormMultiLang.h"

#include "common/LanguageModules.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>

namespace {

enum TextKind { Caption = 0, Hint = 1, Items = 2 };
constexpr const char *KindNames[] = {"Caption", "Hint", "Items"};

bool ReadText(const QObject *object, int kind, bool isForm, QVariant &value)
{
    switch (kind) {
    case Caption:
        if (isForm)
            value = static_cast<const QWidget *>(object)->windowTitle();
        else if (auto *box = qobject_cast<const QGroupBox *>(object))
            value = box->title();
        else if (auto *menu = qobject_cast<const QMenu *>(object))
            value = menu->title();
        else if (auto *button = qobject_cast<const QAbstractButton *>(object))
            value = button->text();
        else if (auto *label = qobject_cast<const QLabel *>(object))
            value = label->text();
        else if (auto *action = qobject_cast<const QAction *>(object))
            value = action->text();
        else
            return false;
        return true;
    case Hint:
        if (auto *widget = qobject_cast<const QWidget *>(object))
            value = widget->toolTip();
        else if (auto *action = qobject_cast<const QAction *>(object))
            value = action->toolTip();
        else
            return false;
        return true;
    case Items: {
        QStringList items;
        if (auto *combo = qobject_cast<const QComboBox *>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        } else if (auto *list = qobject_cast<const QListWidget *>(object)) {
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        } else if (object->metaObject()->indexOfProperty("Items") >= 0) {
            items = object->property("Items").toStringList();
        } else {
            return false;
        }
        value = items;
        return true;
    }
    default:
        return false;
    }
}

void WriteText(QObject *object, int kind, bool isForm, const QVariant &value)
{
    switch (kind) {
    case Caption: {
        const QString text = value.toString();
        if (isForm)
            static_cast<QWidget *>(object)->setWindowTitle(text);
        else if (auto *box = qobject_cast<QGroupBox *>(object))
            box->setTitle(text);
        else if (auto *menu = qobject_cast<QMenu *>(object))
            menu->setTitle(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(object))
            label->setText(text);
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setText(text);
        break;
    }
    case Hint:
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setToolTip(value.toString());
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setToolTip(value.toString());
        break;
    case Items: {
        const QStringList items = value.toStringList();
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            for (int i = 0; i < combo->count() && i < items.size(); ++i)
                combo->setItemText(i, items.at(i));
        } else if (auto *list = qobject_cast<QListWidget *>(object)) {
            for (int i = 0; i < list->count() && i < items.size(); ++i)
                list->item(i)->setText(items.at(i));
        } else {
            object->setProperty("Items", items);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

TTemplateFormMultiLang::TTemplateFormMultiLang(QWidget *owner)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint)
{
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

bool TTemplateFormMultiLang::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && !fTextsRead) {
        fTextsRead = true;
        ReadFormTexts();
    }
    return QDialog::event(event);
}

void TTemplateFormMultiLang::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        const auto *box = qobject_cast<QDialogButtonBox *>(button->parent());
        if (button->property("ModalResult").toInt() == 2 || (box && box->buttonRole(button) == QDialogButtonBox::RejectRole)) {
            button->click();
            return;
        }
    }
    event->ignore();
}

void TTemplateFormMultiLang::ReadFormTexts()
{
    fTextsRead = true;
    const TLanguageModuleHandle module = CurrentResourceModule();

    // The form's classes, its own first, down to this base class.
    QStringList classes;
    for (const QMetaObject *meta = metaObject(); meta; meta = meta->superClass()) {
        classes << QString::fromLatin1(meta->className());
        if (meta == &TTemplateFormMultiLang::staticMetaObject)
            break;
    }

    QList<QObject *> objects{this};
    for (QObject *child : findChildren<QObject *>())
        if (!child->objectName().isEmpty())
            objects << child;

    for (QObject *object : objects) {
        const bool isForm = object == this;
        for (int kind = Caption; kind <= Items; ++kind) {
            QVariant current;
            if (!ReadText(object, kind, isForm, current))
                continue;
            QString translated;
            bool found = false;
            if (module) {
                for (const QString &cls : classes) {
                    const QString key = isForm ? cls + QLatin1Char('.') + QLatin1String(KindNames[kind])
                                               : cls + QLatin1Char('.') + object->objectName() + QLatin1Char('.')
                                                     + QLatin1String(KindNames[kind]);
                    if (module->FindFormText(key, translated)) {
                        found = true;
                        break;
                    }
                }
            }
            const auto read = std::find_if(fReadTexts.begin(), fReadTexts.end(), [object, kind](const TReadText &r) {
                return r.Object == object && r.Kind == kind;
            });
            if (found) {
                if (read == fReadTexts.end())
                    fReadTexts.append({object, kind, current});
                WriteText(object, kind, isForm,
                          kind == Items ? QVariant(translated.split(QLatin1Char('\n'))) : QVariant(translated));
            } else if (read != fReadTexts.end()) {
                WriteText(object, kind, isForm, read->Original);
                fReadTexts.erase(read);
            }
        }
    }
    fReadTexts.removeIf([](const TReadText &r) { return r.Object.isNull(); });
    FormTextsRead();
}

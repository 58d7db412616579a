#include "common/gui/TemplateFormMultiLang.h"

#include "common/LanguageModules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QCoreApplication>
#include <QMetaObject>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

enum TextKind { Caption = 0, Hint = 1, Items = 2, Tabs = 3, Headers = 4, Placeholder = 5 };
constexpr const char *KindNames[] = {"Caption", "Hint", "Items", "Tabs", "Headers", "Placeholder"};

/// The column titles of a view whose titles are items of their own (a
/// table or tree widget, a view over a standard item model); null for a
/// model that makes its titles itself.
QStandardItemModel *StandardModel(const QObject *object)
{
    if (auto *view = qobject_cast<const QAbstractItemView *>(object))
        return qobject_cast<QStandardItemModel *>(view->model());
    return nullptr;
}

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
    case Placeholder:
        if (auto *edit = qobject_cast<const QLineEdit *>(object)) {
            value = edit->placeholderText();
            return true;
        }
        return false;
    case Tabs: {
        auto *tabs = qobject_cast<const QTabBar *>(object);
        if (!tabs)
            return false;
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i) << tabs->tabToolTip(i);
        value = texts;
        return true;
    }
    case Headers: {
        QStringList titles;
        if (auto *table = qobject_cast<const QTableWidget *>(object)) {
            for (int c = 0; c < table->columnCount(); ++c)
                titles << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
        } else if (auto *tree = qobject_cast<const QTreeWidget *>(object)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                titles << tree->headerItem()->text(c);
        } else if (const QStandardItemModel *model = StandardModel(object)) {
            for (int c = 0; c < model->columnCount(); ++c)
                titles << (model->horizontalHeaderItem(c) ? model->horizontalHeaderItem(c)->text() : QString());
        } else {
            return false;
        }
        value = titles;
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
    case Placeholder:
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            edit->setPlaceholderText(value.toString());
        break;
    case Tabs: {
        const QStringList texts = value.toStringList();
        if (auto *tabs = qobject_cast<QTabBar *>(object))
            for (int i = 0; i < tabs->count() && 2 * i + 1 < texts.size(); ++i) {
                tabs->setTabText(i, texts.at(2 * i));
                tabs->setTabToolTip(i, texts.at(2 * i + 1));
            }
        break;
    }
    case Headers: {
        const QStringList titles = value.toStringList();
        if (auto *table = qobject_cast<QTableWidget *>(object)) {
            for (int c = 0; c < table->columnCount() && c < titles.size(); ++c)
                if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                    item->setText(titles.at(c));
        } else if (auto *tree = qobject_cast<QTreeWidget *>(object)) {
            for (int c = 0; c < tree->columnCount() && c < titles.size(); ++c)
                tree->headerItem()->setText(c, titles.at(c));
        } else if (QStandardItemModel *model = StandardModel(object)) {
            for (int c = 0; c < model->columnCount() && c < titles.size(); ++c)
                if (QStandardItem *item = model->horizontalHeaderItem(c))
                    item->setText(titles.at(c));
        }
        break;
    }
    default:
        break;
    }
}

/// The own texts of a text or of a list of texts, in the user-interface
/// language (TranslatedWindowText, LanguageModules.h).
QVariant TranslatedOwnTexts(int kind, const QVariant &own)
{
    if (kind == Caption || kind == Hint || kind == Placeholder)
        return TranslatedWindowText(own.toString());
    QStringList texts = own.toStringList();
    for (QString &text : texts)
        text = TranslatedWindowText(text);
    return texts;
}

} // namespace

TTemplateFormMultiLang::TTemplateFormMultiLang(QWidget *owner)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint)
{
    FollowLanguageInEveryWindow();
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

bool TTemplateFormMultiLang::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && !fTextsRead) {
        fTextsRead = true;
        ReadFormTexts();
    }
    const bool handled = QDialog::event(event);
    // Texts a window fills as it is shown, once shown and once more when
    // the events of its showing are done.
    if (event->type() == QEvent::Show && TranslatesWindowTexts()) {
        ReadFormTexts();
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                ReadFormTexts();
        });
    }
    return handled;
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

bool TTemplateFormMultiLang::TranslatesWindowTexts() const
{
    const TLanguageModuleHandle module = CurrentResourceModule();
    return !fReadTexts.isEmpty() || (module && module->HasTextTranslations());
}

void ReadWindowTexts(QWidget *window, const QStringList &formClasses, QList<TWindowReadText> &record)
{
    const TLanguageModuleHandle module = CurrentResourceModule();

    // A form key names a control; the texts of every control, named or not,
    // follow the language by their own text.
    QList<QObject *> objects{window};
    for (QObject *child : window->findChildren<QObject *>())
        objects << child;

    for (QObject *object : objects) {
        const bool isForm = object == window;
        for (int kind = Caption; kind <= Placeholder; ++kind) {
            QVariant current;
            if (!ReadText(object, kind, isForm, current))
                continue;
            auto read = std::find_if(record.begin(), record.end(), [object, kind](const TWindowReadText &r) {
                return r.Object == object && r.Kind == kind;
            });
            // A text the window changed since it was translated is its own again.
            if (read != record.end() && read->Written != current) {
                record.erase(read);
                read = record.end();
            }
            const QVariant own = read != record.end() ? read->Original : current;

            QString keyed;
            bool found = false;
            if (module && kind <= Items && (isForm || !object->objectName().isEmpty())) {
                for (const QString &cls : formClasses) {
                    const QString key = isForm ? cls + QLatin1Char('.') + QLatin1String(KindNames[kind])
                                               : cls + QLatin1Char('.') + object->objectName() + QLatin1Char('.')
                                                     + QLatin1String(KindNames[kind]);
                    if (module->FindFormText(key, keyed)) {
                        found = true;
                        break;
                    }
                }
            }
            const QVariant translated = found ? (kind == Items ? QVariant(keyed.split(QLatin1Char('\n'))) : QVariant(keyed))
                                              : TranslatedOwnTexts(kind, own);
            if (translated != current)
                WriteText(object, kind, isForm, translated);
            if (read != record.end())
                record.erase(read);
            if (translated != own) {
                QVariant written;
                ReadText(object, kind, isForm, written);
                record.append({object, kind, own, written});
            }
        }
    }
    record.removeIf([](const TWindowReadText &r) { return r.Object.isNull(); });
}

namespace {

/// The texts a window that is no form of this base showed before they were
/// translated, kept as a child of the window.
class TWindowTextsRecord : public QObject
{
public:
    using QObject::QObject;
    QList<TWindowReadText> Texts;
};

TWindowTextsRecord *RecordOf(const QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *record = dynamic_cast<TWindowTextsRecord *>(child))
            return record;
    return nullptr;
}

/// Follows the language in every window that is no form of this base: the
/// platform's dialogs and the program's plain dialogs, as they are shown.
class TWindowTextsFollower : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || qobject_cast<TTemplateFormMultiLang *>(widget))
            return false;
        const TLanguageModuleHandle module = CurrentResourceModule();
        if (!(module && module->HasTextTranslations()) && !RecordOf(widget))
            return false;
        ReadPlainWindowTexts(widget);
        QPointer<QWidget> later(widget);
        QTimer::singleShot(0, widget, [later] {
            if (later && later->isVisible())
                ReadPlainWindowTexts(later);
        });
        return false;
    }
};

} // namespace

void ReadPlainWindowTexts(QWidget *window)
{
    TWindowTextsRecord *record = RecordOf(window);
    if (!record)
        record = new TWindowTextsRecord(window);
    QStringList classes;
    ReadWindowTexts(window, classes, record->Texts);
}

void FollowLanguageInEveryWindow()
{
    static TWindowTextsFollower *follower = nullptr;
    if (follower || !QCoreApplication::instance())
        return;
    follower = new TWindowTextsFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

void TTemplateFormMultiLang::ReadFormTexts()
{
    fTextsRead = true;

    // The form's classes, its own first, down to this base class.
    QStringList classes;
    for (const QMetaObject *meta = metaObject(); meta; meta = meta->superClass()) {
        classes << QString::fromLatin1(meta->className());
        if (meta == &TTemplateFormMultiLang::staticMetaObject)
            break;
    }
    ReadWindowTexts(this, classes, fReadTexts);
    FormTextsRead();
}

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
#include <QToolButton>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

enum TextKind { Caption = 0, Hint = 1, Items = 2, Tabs = 3, Headers = 4, Placeholder = 5, IconText = 6 };
constexpr const char *KindNames[] = {"Caption", "Hint", "Items", "Tabs", "Headers", "Placeholder", "IconText"};

/// An action's text as its short text shows it: no "&", no trailing "...".
QString ShortText(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

/// A tool button that shows an action: its text is the action's, and the
/// button takes it again whenever the action changes.
bool ShowsAnAction(const QObject *object)
{
    const auto *tool = qobject_cast<const QToolButton *>(object);
    return tool && tool->defaultAction();
}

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
        else if (ShowsAnAction(object))
            return false;
        else if (auto *button = qobject_cast<const QAbstractButton *>(object))
            value = button->text();
        else if (auto *label = qobject_cast<const QLabel *>(object))
            value = label->text();
        else if (auto *action = qobject_cast<const QAction *>(object))
            value = action->text();
        else
            return false;
        return true;
    case IconText:
        // The short text a tool button shows of its action, when it is one
        // of its own.
        if (auto *action = qobject_cast<const QAction *>(object); action && action->iconText() != ShortText(action->text())) {
            value = action->iconText();
            return true;
        }
        return false;
    case Hint:
        if (auto *widget = qobject_cast<const QWidget *>(object))
            value = widget->toolTip();
        else if (auto *action = qobject_cast<const QAction *>(object)) {
            // A tool tip that is the action's text goes with the text.
            if (action->toolTip() == ShortText(action->text()))
                return false;
            value = action->toolTip();
        } else {
            return false;
        }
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
        else if (auto *action = qobject_cast<QAction *>(object)) {
            // A short text equal to the text goes with it.
            const bool shortFollows = action->iconText() == ShortText(action->text());
            const bool tipFollows = action->toolTip() == ShortText(action->text());
            action->setText(text);
            if (shortFollows)
                action->setIconText(ShortText(text));
            if (tipFollows)
                action->setToolTip(ShortText(text));
        }
        break;
    }
    case IconText:
        if (auto *action = qobject_cast<QAction *>(object))
            action->setIconText(value.toString());
        break;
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
    if (kind == Caption || kind == Hint || kind == Placeholder || kind == IconText)
        return TranslatedWindowText(own.toString());
    QStringList texts = own.toStringList();
    for (QString &text : texts)
        text = TranslatedWindowText(text);
    return texts;
}

// A program text of an object is kept on the object itself: its own text
// (the program's) and the text it was last given in a language. A text the
// program replaced since (a project's name, a drawing's number) no longer
// equals the written one and is left alone from then on.
QByteArray OwnProperty(int kind)
{
    return QByteArrayLiteral("zapraOwnText") + KindNames[kind];
}

QByteArray WrittenProperty(int kind)
{
    return QByteArrayLiteral("zapraShownText") + KindNames[kind];
}

QByteArray DataProperty(int kind)
{
    return QByteArrayLiteral("zapraDataText") + KindNames[kind];
}

constexpr const char *WindowReadProperty = "zapraWindowTextsRead";

void Forget(QObject *object, int kind)
{
    object->setProperty(OwnProperty(kind).constData(), QVariant());
    object->setProperty(WrittenProperty(kind).constData(), QVariant());
}

/// Writes `own` in the current language and keeps it as the object's
/// program text.
void WriteProgramText(QObject *object, int kind, bool isForm, const QVariant &own)
{
    const QVariant translated = TranslatedOwnTexts(kind, own);
    QVariant current;
    if (!ReadText(object, kind, isForm, current) || translated != current)
        WriteText(object, kind, isForm, translated);
    QVariant written;
    ReadText(object, kind, isForm, written);
    object->setProperty(OwnProperty(kind).constData(), own);
    object->setProperty(WrittenProperty(kind).constData(), written);
    object->setProperty(DataProperty(kind).constData(), QVariant());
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
    // The texts the window was built with are read once, before it is first
    // shown; what it shows later is its own business (data, or program texts
    // set through SetProgramText).
    if (event->type() == QEvent::Polish && !fTextsRead)
        ReadFormTexts();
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

namespace {

/// Reads the texts of `root` (a window, or a part built into a window later)
/// and its children.
void ReadTexts(QWidget *root, bool rootIsWindow, const QStringList &formClasses)
{
    const TLanguageModuleHandle module = CurrentResourceModule();
    // The first read takes every text the window was built with as the
    // program's own; later reads translate only those and the texts set
    // through SetProgramText, never a text the program put there since.
    const bool firstRead = !root->property(WindowReadProperty).toBool();
    root->setProperty(WindowReadProperty, true);

    QList<QObject *> objects{root};
    for (QObject *child : root->findChildren<QObject *>())
        objects << child;

    for (QObject *object : objects) {
        const bool isForm = rootIsWindow && object == root;
        for (int kind = Caption; kind <= IconText; ++kind) {
            QVariant current;
            if (!ReadText(object, kind, isForm, current))
                continue;

            // A form key names a control of the window: its text is the
            // program's whatever the control shows.
            if (module && kind <= Items && (isForm || !object->objectName().isEmpty())) {
                QString keyed;
                bool found = false;
                for (const QString &cls : formClasses) {
                    const QString key = isForm ? cls + QLatin1Char('.') + QLatin1String(KindNames[kind])
                                               : cls + QLatin1Char('.') + object->objectName() + QLatin1Char('.')
                                                     + QLatin1String(KindNames[kind]);
                    if (module->FindFormText(key, keyed)) {
                        found = true;
                        break;
                    }
                }
                if (found) {
                    const QVariant own = object->property(OwnProperty(kind).constData()).isValid()
                                             ? object->property(OwnProperty(kind).constData())
                                             : current;
                    const QVariant text = kind == Items ? QVariant(keyed.split(QLatin1Char('\n'))) : QVariant(keyed);
                    if (text != current)
                        WriteText(object, kind, isForm, text);
                    QVariant written;
                    ReadText(object, kind, isForm, written);
                    object->setProperty(OwnProperty(kind).constData(), own);
                    object->setProperty(WrittenProperty(kind).constData(), written);
                    continue;
                }
            }

            if (object->property(DataProperty(kind).constData()).toBool())
                continue;
            const QVariant own = object->property(OwnProperty(kind).constData());
            if (own.isValid()) {
                if (object->property(WrittenProperty(kind).constData()) == current)
                    WriteProgramText(object, kind, isForm, own);
                else
                    Forget(object, kind);
            } else if (firstRead) {
                WriteProgramText(object, kind, isForm, current);
            }
        }
    }
}

} // namespace

void ReadWindowTexts(QWidget *window, const QStringList &formClasses)
{
    ReadTexts(window, true, formClasses);
}

void ReadPartTexts(QWidget *part)
{
    if (!part->property(WindowReadProperty).toBool())
        ReadTexts(part, false, {});
}

namespace {

/// Follows the language in every window that is no form of this base: the
/// platform's dialogs and the program's plain dialogs, read as they are
/// first shown.
class TWindowTextsFollower : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || qobject_cast<TTemplateFormMultiLang *>(widget)
            || widget->property(WindowReadProperty).toBool())
            return false;
        ReadPlainWindowTexts(widget);
        return false;
    }
};

} // namespace

void ReadPlainWindowTexts(QWidget *window)
{
    ReadWindowTexts(window, {});
}

void FollowLanguageInEveryWindow()
{
    static TWindowTextsFollower *follower = nullptr;
    if (follower || !QCoreApplication::instance())
        return;
    follower = new TWindowTextsFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

namespace {

/// Whether the Caption of `object` is a window's title.
bool IsWindowObject(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isWindow();
}

void SetProgramTextOfKind(QObject *object, int kind, const QVariant &own)
{
    WriteProgramText(object, kind, IsWindowObject(object), own);
}

} // namespace

void SetProgramText(QObject *object, const QString &ownText)
{
    SetProgramTextOfKind(object, Caption, ownText);
}

void SetProgramToolTip(QObject *object, const QString &ownText)
{
    SetProgramTextOfKind(object, Hint, ownText);
}

namespace {

void ReplaceItems(QObject *object, const QStringList &texts)
{
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        // The choice is the program's to make: no handler runs for the refill.
        const QSignalBlocker quiet(combo);
        const int index = combo->currentIndex();
        const bool wasEmpty = combo->count() == 0;
        combo->clear();
        combo->addItems(texts);
        if (!wasEmpty)
            combo->setCurrentIndex(std::min(index, int(combo->count()) - 1));
    } else if (auto *list = qobject_cast<QListWidget *>(object)) {
        list->clear();
        list->addItems(texts);
    }
}

void MarkAsData(QObject *object, int kind)
{
    Forget(object, kind);
    object->setProperty(DataProperty(kind).constData(), true);
}

} // namespace

void SetProgramItems(QObject *object, const QStringList &ownTexts)
{
    ReplaceItems(object, ownTexts);
    SetProgramTextOfKind(object, Items, ownTexts);
}

void SetDataText(QObject *object, const QString &text)
{
    MarkAsData(object, Caption);
    WriteText(object, Caption, IsWindowObject(object), text);
}

void MarkItemsAsData(QObject *object)
{
    MarkAsData(object, Items);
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
    ReadWindowTexts(this, classes);
    FormTextsRead();
}

#include "moc_TemplateFormMultiLang.cpp"

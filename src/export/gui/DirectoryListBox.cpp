/*
 * Shows the current folder as an indented path from the root down, followed by its subfolders, and
 * changes folder on a click. SetDirectory checks the path, stores it with a closing "/", rebuilds
 * the lines and then calls OnChange.
 */
#include "export/gui/DirectoryListBox.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The path is copied out of the item first, because SetDirectory rebuilds the list and deletes
    // that item.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString path = item->data(Qt::UserRole).toString();
        if (path != fDirectory)
            SetDirectory(path);
    });
}

bool TDirectoryListBox::CanEnter(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Listing a folder needs the read right, entering it the execute right.
    return info.isDir() && info.isExecutable() && info.isReadable();
}

bool TDirectoryListBox::SetDirectory(const QString &path)
{
    if (!CanEnter(path))
        return false;
    // The slash lets Update append a child name directly; the root "/" already has it and is not
    // doubled.
    fDirectory = WithSlash(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    Update();
    if (OnChange)
        OnChange();
    return true;
}

void TDirectoryListBox::Update()
{
    clear();
    if (fDirectory.isEmpty())
        return;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The levels from the root down to the current folder.
    QStringList parts = fDirectory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    int depth = 0;
    auto addLine = [&](const QString &text, const QString &linePath, const QIcon &icon, int indent) {
        auto *item = new QListWidgetItem(icon, QString(indent * 2, QLatin1Char(' ')) + text, this);
        item->setData(Qt::UserRole, linePath);
        return item;
    };
    QListWidgetItem *current = addLine(QStringLiteral("/"), path, open, depth++);
    // For "/home/out/" this adds "home" indented by 2 blanks and "out" by 4; depth is then 3, so
    // the subfolders get 6.
    for (const QString &part : parts) {
        path += part + QLatin1Char('/');
        current = addLine(part, path, open, depth++);
    }
    setCurrentItem(current);
    const QStringList children = QDir(fDirectory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children)
        addLine(child, fDirectory + child + QLatin1Char('/'), closed, depth);
}

#include "moc_DirectoryListBox.cpp"

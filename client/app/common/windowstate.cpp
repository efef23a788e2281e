/*
 * Keeps window geometry and sizes in the application settings under "Windows/" keys, and gives
 * list views and forms a common column, focus and selection behaviour. Each settings access opens
 * the store anew through paths::openSettings.
 */
#include "windowstate.h"

#include "store/paths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

QString settingsKey(const QString &key)
{
    // "Log" becomes "Windows/Log", keeping window entries apart from other settings.
    return u"Windows/"_s + key;
}

} // namespace

bool restoreWindowGeometry(QWidget *window, const QString &key)
{
    const QByteArray geometry = paths::openSettings()->value(settingsKey(key)).toByteArray();
    // Qt checks the saved place against the screens there are now, so a window saved on a
    // screen that is gone still opens on one.
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void saveWindowGeometry(const QWidget *window, const QString &key)
{
    auto store = paths::openSettings();
    store->setValue(settingsKey(key), window->saveGeometry());
}

QSize rememberedSize(const QString &key)
{
    // An unknown key gives an invalid QSize.
    return paths::openSettings()->value(settingsKey(key)).toSize();
}

void rememberSize(const QString &key, const QSize &size)
{
    auto store = paths::openSettings();
    store->setValue(settingsKey(key), size);
}

void fitColumns(QHeaderView *header, int stretch, std::initializer_list<int> fitted)
{
    // Without this the last column would also stretch, besides `stretch`.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(stretch, QHeaderView::Stretch);
    for (int column : fitted)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void focusFirstInput(QWidget *container)
{
    const QWidget *window = container->window();
    // The chain runs through the whole window and comes back round: once round at most.
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(window) || qobject_cast<QTabBar *>(w))
            continue;
        // Check boxes and radio buttons are buttons too but take a choice, so only other buttons
        // are skipped.
        if (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void selectFirstRow(QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    QItemSelectionModel *selection = view->selectionModel();
    // A list that already has a selection keeps it; an empty or model-less one is left alone.
    if (!model || !selection || model->rowCount(view->rootIndex()) == 0 || selection->hasSelection())
        return;
    // Rows makes the whole first row selected and current, not only its first cell.
    selection->setCurrentIndex(model->index(0, 0, view->rootIndex()),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace pw::client

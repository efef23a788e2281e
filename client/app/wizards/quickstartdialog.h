#pragma once

#include "client/app/common/listcontext.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTreeWidget;

namespace pw::client {

class UrlListEditor;
class UrlLibraryWizard;

// The "URL List Quick Start": one new URL List per ticked library category,
// filled with all of the category's addresses, in a "QuickStart" folder of the tree. It
// drives a hidden, quiet URL List editor and a hidden, quiet URL Library.
class QuickStartDialog final : public QDialog
{
    Q_OBJECT

public:
    QuickStartDialog(const ListContext &context, QWidget *parent);
    ~QuickStartDialog() override;

    void selectAll();
    void addChosenPages();
    // The names of the lists made by the last OK.
    const QStringList &created() const { return m_created; }

protected:
    void done(int result) override;

private:
    ListContext m_context;
    QPointer<UrlListEditor> m_editor;
    QPointer<UrlLibraryWizard> m_library;
    QStringList m_created;
    QTreeWidget *m_pageList = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pw::client

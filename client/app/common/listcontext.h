#pragma once

#include <functional>

class QWidget;

namespace pw::client {

class ClientSettings;
class ListCatalog;
class PageFetch;
class UrlTree;

// What the windows that make and edit URL Lists work with. The main window owns all of
// it and hands it out, so those windows need not know the main window.
struct ListContext
{
    // The top-level window the list editor belongs to.
    QWidget *window;
    ClientSettings &settings;
    PageFetch &fetch;
    ListCatalog &catalog;
    UrlTree &tree;
    // Reads the known lists and the tree index again and shows them.
    std::function<void()> reloadTree;
};

} // namespace pw::client

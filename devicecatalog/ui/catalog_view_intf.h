#pragma once
// The interface of the two views a host can embed in its own window instead
// of opening the catalog dialog: the flat list (CCatalogList) and the grouped
// tree (CCatalogTree). The automation object creates one of them, applies the
// display mask to the four flags, fills it with the deviceinfo nodes of an
// XPath query and reads back the selected device version.

#include <cstdint>
#include <string>

#include "automation/xml_nodes.h"

class QAbstractItemView;
class QWidget;

namespace devicecatalog {

class CCatalogViewIntf {
 public:
  virtual ~CCatalogViewIntf() = default;

  // Stores `allVersions` and prepares the columns, images and colours. Does
  // nothing while the view has no window.
  virtual void InitView(bool allVersions) = 0;

  // Replaces the whole content by the deviceinfo elements of `nodes` (other
  // nodes are skipped), keeping only default versions unless all versions
  // is on, and only captions containing `filter` (ignoring case) when it is
  // non-empty. A null list just empties the view. The view keeps a share of
  // the list's document for as long as it shows its nodes.
  virtual void FillView(const automation::NodeList& nodes, const std::string& filter) = 0;

  // The id attribute of the selected device version; -1 when nothing or a
  // group is selected.
  virtual std::int32_t GetSelectedItemID() const = 0;

  // Creates the view's window as a child of `parent` (the host sizes it) and
  // runs InitView(false). `id` is kept as the window's "controlId" property.
  virtual bool CreateView(QWidget* parent, int id) = 0;

  // The widget the host receives and places; null before CreateView.
  virtual QWidget* GetViewWindow() = 0;

  // The item view inside the window that shows the rows (for dumps, tests
  // and screenshots); null before CreateView.
  virtual QAbstractItemView* ItemView() const = 0;

  // Show every version, not only default versions.
  bool m_bAllVersions = true;
  // 16 x 16 images instead of 24 x 24 (tree view only).
  bool m_bSmallIcons = false;
  // Dark colours, read when the window is created (tree view only).
  bool m_bDarkTheme = false;
  // The host's "ShowPopupMenu" may be called on a right click.
  bool m_bPopupEnabled = false;
};

}  // namespace devicecatalog

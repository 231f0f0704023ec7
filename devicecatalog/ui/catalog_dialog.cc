/*
 * Shows a dialog in which the user picks a catalog item from an embedded view. The mask passed in
 * becomes `modes_`, which decides which controls are visible and where the view's content comes
 * from: the given nodes with the filter text, or the category chosen in the tree. `layout_` holds
 * the positions; a resize or a drag of the splitter changes it, and ShowGeometry then moves the
 * widgets. Content is first loaded when the dialog is first shown. A successful choice is left in
 * `selected_` before the dialog is accepted.
 */
#include "devicecatalog/ui/catalog_dialog.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTreeWidget>
#include <vector>

#include "devicecatalog/catalog_app.h"
#include "devicecatalog/catalog_dialog_queries.h"
#include "devicecatalog/ui/catalog_icons.h"
#include "devicecatalog/ui/view_dump.h"
#include "ui_catalog_dialog.h"

namespace devicecatalog {

namespace {

// The view takes control id 1000 in the dialog.
constexpr int kViewControlId = 1000;

QString Translated(const QString& text) {
  return QString::fromStdString(CDeviceCatalogApp::Instance().Translate(text.toStdString()));
}

// QRect's right() and bottom() name the last pixel inside, DialogRect's the first one outside. A
// rectangle at 10 with width 5 has right() 14 and becomes 15 here.
DialogRect RectOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

QRect ToQRect(const DialogRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

void DumpItem(const QTreeWidgetItem* item, int depth, std::string* out) {
  out->append(static_cast<std::size_t>(depth) * 2, ' ');
  *out += DumpEscaped(item->text(0).toStdString()) + "/\n";
}

}  // namespace

// Takes over `view`, which must not be null. The signals are connected last, so setting up the
// controls does not start a refill.
CCatalogDlg::CCatalogDlg(std::int32_t mask, automation::DocumentPtr document,
                         automation::NodeList nodes, std::unique_ptr<EmbeddedCatalogView> view,
                         QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::CatalogDlg>()),
      modes_(CatalogDialogModes::FromMask(mask)),
      document_(std::move(document)),
      nodes_(std::move(nodes)),
      view_(std::move(view)) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowIcon(CatalogIcon(CatalogIconId::kDialog));
  ui_->allVersionsCheck->setChecked(modes_.all_versions);

  view_window_ = view_->Window(this, kViewControlId);
  view_->ApplyDisplayMask(mask);
  // The check box's state rules the view, whatever the mask said.
  view_->SetAllVersions(modes_.all_versions);

  // Takes the positions designed in the form as its starting point, so it has to come after
  // setupUi and before ShowGeometry first moves a widget.
  layout_.emplace(modes_,
                  CatalogDialogFormRects{RectOf(rect()), RectOf(ui_->categoryTree->geometry()),
                                         RectOf(ui_->allVersionsCheck->geometry()),
                                         RectOf(ui_->selectButton->geometry()),
                                         RectOf(ui_->cancelButton->geometry())});
  ui_->selectButton->setVisible(modes_.show_buttons);
  ui_->cancelButton->setVisible(modes_.show_buttons);
  ui_->categoryTree->setVisible(modes_.show_tree);
  ui_->splitterHandle->setVisible(modes_.show_tree);
  ui_->filterEdit->setEnabled(modes_.FilterEnabled());
  ui_->filterLabel->setEnabled(modes_.FilterEnabled());
  ShowGeometry();
  TranslateTexts();

  // The handle's mouse events now pass through eventFilter, which does the dragging.
  ui_->splitterHandle->installEventFilter(this);
  // The view's rows are in an item view: the window itself (the list) or
  // one inside it (the tree).
  QAbstractItemView* items = qobject_cast<QAbstractItemView*>(view_window_);
  if (!items && view_window_) items = view_window_->findChild<QAbstractItemView*>();
  if (items) {
    // A double click chooses an item only when the dialog has its buttons.
    connect(items, &QAbstractItemView::doubleClicked, this, [this] {
      if (modes_.show_buttons) OnSelect();
    });
  }
  connect(ui_->filterEdit, &QLineEdit::textChanged, this, [this] {
    if (modes_.FilterEnabled()) Refresh();
  });
  connect(ui_->categoryTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { ShowCategory(current); });
  connect(ui_->allVersionsCheck, &QCheckBox::toggled, this, &CCatalogDlg::OnAllVersions);
  connect(ui_->selectButton, &QPushButton::clicked, this, &CCatalogDlg::OnSelect);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CCatalogDlg::reject);
}

CCatalogDlg::~CCatalogDlg() = default;

// Reads the texts the form has set and writes them back translated, so a second call would
// translate the translations.
void CCatalogDlg::TranslateTexts() {
  // "Filter:" stays as it is.
  setWindowTitle(Translated(windowTitle()));
  ui_->selectButton->setText(Translated(ui_->selectButton->text()));
  ui_->cancelButton->setText(Translated(ui_->cancelButton->text()));
  ui_->allVersionsCheck->setText(Translated(ui_->allVersionsCheck->text()));
}

void CCatalogDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows keep the content and the user's place in it.
  if (!first_show_) return;
  first_show_ = false;
  Refresh();
}

void CCatalogDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // No layout exists until the constructor has made one, and a resize before that has nothing to
  // arrange.
  if (!layout_) return;
  layout_->Resize(event->size().width(), event->size().height());
  ShowGeometry();
}

// Turns a left-button drag on the handle into splitter moves. Returning true ends the event here;
// false lets the handle deal with it.
bool CCatalogDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->splitterHandle) return QDialog::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    // Pressing another button during a drag ends the drag, as this sets the flag to false.
    dragging_ = mouse->button() == Qt::LeftButton;
    return dragging_;
  }
  if (type == QEvent::MouseButtonRelease) {
    if (mouse->button() != Qt::LeftButton) return false;
    dragging_ = false;
    return true;
  }
  if (!dragging_) return false;
  // The event's position is relative to the handle, which itself moves during the drag, so it is
  // converted to the dialog's coordinates.
  const int x = ui_->splitterHandle->mapTo(this, mouse->position().toPoint()).x();
  if (layout_->DragSplitter(x)) ShowGeometry();
  return true;
}

void CCatalogDlg::ShowGeometry() {
  const CatalogDialogGeometry& g = layout_->geometry();
  ui_->categoryTree->setGeometry(ToQRect(g.tree));
  ui_->splitterHandle->setGeometry(ToQRect(g.splitter));
  if (view_window_) view_window_->setGeometry(ToQRect(g.view));
  ui_->allVersionsCheck->setGeometry(ToQRect(g.check_box));
  ui_->selectButton->setGeometry(ToQRect(g.select));
  ui_->cancelButton->setGeometry(ToQRect(g.cancel));
}

// In query mode the view is filled directly. Otherwise only the tree is rebuilt, and the view
// follows when a category becomes current.
void CCatalogDlg::Refresh() {
  if (modes_.query_list) {
    view_->Fill(nodes_, ui_->filterEdit->text().toStdString());
    return;
  }
  FillCategoryTree();
}

void CCatalogDlg::FillCategoryTree() {
  QTreeWidget* tree = ui_->categoryTree;
  tree->clear();
  // Without a document or a root element the tree stays empty.
  if (!document_ || !document_->document_element()) return;
  const std::vector<CategoryItem> categories = CategoryItems(document_->document_element());
  std::vector<QTreeWidgetItem*> items;
  items.reserve(categories.size());
  const std::uint32_t transparent = CDeviceCatalogApp::Instance().TransparentColor();
  QTreeWidgetItem* last_top_level = nullptr;
  for (const CategoryItem& category : categories) {
    // `parent` is an index into `categories`, and `items` runs parallel to it. A parent must
    // therefore come before its children: an entry with parent 0 hangs below the first item made.
    QTreeWidgetItem* item =
        category.parent < 0 ? new QTreeWidgetItem(tree)
                            : new QTreeWidgetItem(items[static_cast<std::size_t>(category.parent)]);
    item->setText(0, QString::fromStdString(category.caption));
    // ShowCategory reads this id back to find the category's versions.
    item->setData(0, Qt::UserRole, category.id);
    // A category without an icon of its own, or whose icon does not load,
    // shows the module's group icon.
    const int image = category_images_.GetImageIndex(category.icon, transparent);
    item->setIcon(0, image >= 0 ? category_images_.Icon(image) : CatalogGroupIcon());
    if (category.parent < 0) last_top_level = item;
    items.push_back(item);
  }
  // Of the top-level categories only the last one starts out expanded.
  if (last_top_level) last_top_level->setExpanded(true);
}

void CCatalogDlg::ShowCategory(QTreeWidgetItem* item) {
  // The tree can report that no item is current, which leaves the view as it is.
  if (!item || !document_) return;
  view_->Fill(CategoryVersions(document_, item->data(0, Qt::UserRole).toInt()));
}

void CCatalogDlg::OnAllVersions(bool on) {
  // The view must know the new setting before it is filled again below.
  view_->SetAllVersions(on);
  if (modes_.show_tree) {
    ShowCategory(ui_->categoryTree->currentItem());
  } else {
    Refresh();
  }
}

void CCatalogDlg::OnSelect() {
  if (!document_) return;
  const std::int32_t id = view_->GetSelectedItemID();
  // -1 means that nothing is selected in the view.
  if (id == -1) return;
  automation::Node node = VersionById(document_, id);
  // An id no longer found leaves the dialog open.
  if (!node || node.get().node().type() != pugi::node_element) return;
  // Stored before accept() closes the dialog, so the choice is there once the caller goes on.
  selected_ = node;
  accept();
}

std::string CCatalogDlg::Dump() const {
  std::string out;
  if (modes_.show_tree) {
    // Depth first, as the tree shows its items.
    std::vector<std::pair<const QTreeWidgetItem*, int>> pending;
    // Pushed from last to first, as the stack hands out the newest entry first: for A and B, B
    // goes in before A and A comes out first. The children below are pushed the same way.
    for (int i = ui_->categoryTree->topLevelItemCount() - 1; i >= 0; --i) {
      pending.emplace_back(ui_->categoryTree->topLevelItem(i), 0);
    }
    while (!pending.empty()) {
      auto [item, depth] = pending.back();
      pending.pop_back();
      DumpItem(item, depth, &out);
      for (int i = item->childCount() - 1; i >= 0; --i)
        pending.emplace_back(item->child(i), depth + 1);
    }
  }
  // Written even when there is no tree, so the view's part can be found after this line.
  out += "--\n";
  out += view_->Dump();
  return out;
}

}  // namespace devicecatalog

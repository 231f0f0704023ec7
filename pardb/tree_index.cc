#include "pardb/tree_index.h"

namespace pardb {

bool TreeIndex::Parents::Contains(const TreeNode* parent) const {
  if (first == parent) return true;
  for (const TreeNode* p : more) {
    if (p == parent) return true;
  }
  return false;
}

void TreeIndex::Parents::Add(const TreeNode* parent) {
  if (!first) {
    first = parent;
  } else {
    more.push_back(parent);
  }
}

TreeIndex::TreeIndex(TreeNode* root, size_t expected_nodes) : m_pRoot(root) {
  m_parents.reserve(expected_nodes);
  if (root) IndexSubtree(root, true);
}

// A node counts as a child of the node it hangs from in the links, which a
// tree linked by hand may not have recorded in m_pParent.
void TreeIndex::IndexSubtree(TreeNode* node, bool with_siblings) {
  struct Pending {
    TreeNode* node;
    const TreeNode* parent;
  };
  std::vector<Pending> pending{{node, node->m_pParent}};
  while (!pending.empty()) {
    auto [n, parent] = pending.back();
    pending.pop_back();
    if (n->m_bMenu) {
      m_menusById[n->m_nId].push_back(n);
      m_firstOfSharedId.erase(n->m_nId);
    }
    if (parent) m_parents[Key(n->m_nId, n->m_bMenu)].Add(parent);
    if (n->m_pChild) pending.push_back({n->m_pChild, n});
    if (n->m_pNext && (with_siblings || n != node)) pending.push_back({n->m_pNext, parent});
  }
}

// Pre-order: a node, then its first child's subtree, then its next sibling's.
TreeNode* TreeIndex::FirstMenuInPreOrder(int id) const {
  std::vector<TreeNode*> pending;
  if (m_pRoot) pending.push_back(m_pRoot);
  while (!pending.empty()) {
    TreeNode* n = pending.back();
    pending.pop_back();
    if (n->m_bMenu && n->m_nId == id) return n;
    if (n->m_pNext) pending.push_back(n->m_pNext);
    if (n->m_pChild) pending.push_back(n->m_pChild);
  }
  return nullptr;
}

bool TreeIndex::Insert(TreeNode* node, int parent_id) {
  auto it = m_menusById.find(parent_id);
  if (it == m_menusById.end() || it->second.empty()) return false;
  // Several menus share the id only in odd files; then the tree order decides.
  TreeNode* parent = it->second.front();
  if (it->second.size() > 1) {
    auto first = m_firstOfSharedId.find(parent_id);
    if (first == m_firstOfSharedId.end()) {
      first = m_firstOfSharedId.emplace(parent_id, FirstMenuInPreOrder(parent_id)).first;
    }
    parent = first->second;
  }
  if (!parent) return false;
  auto known = m_parents.find(Key(node->m_nId, node->m_bMenu));
  if (known != m_parents.end() && known->second.Contains(parent)) return false;

  TreeNode* last = parent->m_pLastChild;
  if (!last && parent->m_pChild) {  // a tree linked by hand: find its end once
    for (last = parent->m_pChild; last->m_pNext;) last = last->m_pNext;
  }
  if (last) {
    last->m_pNext = node;
  } else {
    parent->m_pChild = node;
  }
  parent->m_pLastChild = node;
  node->m_pParent = parent;
  node->m_nParentId = parent_id;
  IndexSubtree(node, false);
  return true;
}

}  // namespace pardb

// Insertion into a menu or page tree with indexes, so that building a tree
// of n nodes costs about n steps instead of n * n: menu nodes by id, and the
// (id, kind) pairs present under each node for the duplicate-child check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pardb/tree_node.h"

namespace pardb {

class TreeIndex {
 public:
  // Indexes every node of `root` (and of its siblings). `expected_nodes`, the
  // number of nodes the tree will about have, sizes the indexes up front.
  explicit TreeIndex(TreeNode* root, size_t expected_nodes = 0);

  // Inserts `node` (with its children, not its siblings) as the last child of
  // the first menu node in pre-order whose id is `parent_id`, and sets its
  // parent and parent id. False, leaving `node` untouched, when there is no
  // such menu node or that node already has a child of the same id and kind.
  bool Insert(TreeNode* node, int parent_id);

 private:
  // The menus a node of one id and kind hangs under. Keyed by id and kind,
  // so that the parameters, inserted in ipa order, touch neighbouring
  // entries; most nodes have one or two parents.
  struct Parents {
    const TreeNode* first = nullptr;
    std::vector<const TreeNode*> more;
    bool Contains(const TreeNode* parent) const;
    void Add(const TreeNode* parent);
  };
  static int64_t Key(int id, bool menu) { return static_cast<int64_t>(id) * 2 + (menu ? 1 : 0); }

  void IndexSubtree(TreeNode* node, bool with_siblings);
  TreeNode* FirstMenuInPreOrder(int id) const;

  TreeNode* m_pRoot;
  std::unordered_map<int, std::vector<TreeNode*>> m_menusById;
  // For ids that several menus share: the first of them in pre-order. Adding
  // leaves does not reorder existing nodes, so the answer stays valid until
  // another menu with that id arrives.
  std::unordered_map<int, TreeNode*> m_firstOfSharedId;
  std::unordered_map<int64_t, Parents> m_parents;
};

}  // namespace pardb

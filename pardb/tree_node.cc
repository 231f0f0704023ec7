#include "pardb/tree_node.h"

#include <vector>

namespace pardb {

TreeNode::~TreeNode() {
  std::vector<TreeNode*> pending;
  auto detach = [&pending](TreeNode* n) {
    if (n->m_pChild) pending.push_back(n->m_pChild);
    if (n->m_pNext) pending.push_back(n->m_pNext);
    n->m_pChild = n->m_pNext = n->m_pLastChild = nullptr;
  };
  detach(this);
  while (!pending.empty()) {
    TreeNode* n = pending.back();
    pending.pop_back();
    detach(n);
    delete n;  // has no links left, so its destructor does not recurse
  }
}

}  // namespace pardb

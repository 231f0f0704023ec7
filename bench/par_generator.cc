#include "bench/par_generator.h"

#include <ostream>
#include <sstream>

#include "base/atomic_file.h"

namespace {

// One PAR or VAR line. The shape follows real files: most parameters sit in
// one menu, some in two; some limits name another parameter; some carry
// events; type strings use the plain, string and command forms.
void WriteParameter(std::ostream& out, int ipa, int menus, bool variable) {
  int menu = 1 + (ipa % menus);
  out << ipa << ' ' << menu;
  if (ipa % 6 == 0) out << '.' << 1 + ((ipa * 7) % menus);
  out << " Par" << ipa << ' ';
  switch (ipa % 10) {
    case 3:
      out << "20.16";
      break;
    case 5:
      out << "30.105";
      break;
    case 7:
      out << "31.105";
      break;
    default:
      out << (ipa % 4 == 0 ? "4" : "2");
  }
  out << ' ' << (ipa % 1000) << ".5 2 1 0 rpm \"Parameter " << ipa << "\" \"\" %d ";
  if (!variable) {
    if (ipa % 3 == 0 && ipa > 1) {
      out << 'P' << ipa - 1 << ' ';
    } else {
      out << "0 ";
    }
    if (ipa % 5 == 0) {
      out << 'P' << ipa + 1 << ' ';
    } else {
      out << "1000 ";
    }
    out << "0 ";
  }
  if (ipa % 4 == 0) {
    out << "\"OnWrite=w" << ipa << " access=3\" ";
  } else {
    out << "\"\" ";
  }
  out << "P" << ipa << "short\n";
}

// SEQ and MENUPOS of the ordered shape. The SEQ records name every second
// parameter, listed against their index order (and two per index here and
// there) so that sorting them has work to do; the MENUPOS records name the
// other half, each menu receiving parameters from all over the list, and a
// parameter now and then twice in one menu or in a second menu.
void WriteOrderedLists(std::ostream& out, int parameters, int menus) {
  const int half = parameters / 2;
  out << "[SEQ]\n";
  for (int k = 0; k < half; ++k) {
    const int idx = (k % 3 == 0) ? half - k : half - k - 1;
    out << idx << ' ' << parameters - 2 * k << '\n';
  }
  out << "[MENUPOS]\n";
  for (int k = 0; k < half; ++k) {
    const int ipa = (k % 11 == 5) ? 2 * k - 9 : 2 * k + 1;
    out << 1 + ((k * 37) % menus) << ' ' << ipa << '\n';
  }
}

}  // namespace

void GenerateParFile(int parameters, std::ostream& out, ParShape shape) {
  if (parameters < 0) parameters = 0;
  const bool ordered = shape == ParShape::kOrdered;
  const int menus = ordered ? 200 : parameters / 50 + 1;
  const int variables = parameters / 20;
  out << "; synthetic parameter file, " << parameters << " parameters\n";
  out << "[VER]\nSYN 1 0\n[FW]\nsynthetic.s19\n";
  out << "[MENU]\n0 \"All parameters\" 0 0\n";
  // Four children per menu: menu k hangs under menu (k - 1) / 4.
  for (int k = 1; k <= menus; ++k) {
    out << k << " \"Menu " << k << "\" 1 " << (k - 1) / 4 << '\n';
  }
  out << "[PAR]\n";
  for (int ipa = 1; ipa <= parameters; ++ipa) WriteParameter(out, ipa, menus, false);
  out << "[VAR]\n";
  for (int v = 1; v <= variables; ++v) WriteParameter(out, parameters + v, menus, true);
  out << "[ENUM]\n";
  for (int e = 0; e < 8; ++e) out << "105 " << e << " \"Command " << e << "\"\n";
  if (ordered) {
    WriteOrderedLists(out, parameters, menus);
  } else {
    out << "[SEQ]\n";
    for (int ipa = parameters; ipa >= 1; ipa -= 10)
      out << (parameters - ipa) / 10 << ' ' << ipa << '\n';
    out << "[MENUPOS]\n";
    for (int ipa = 7; ipa <= parameters; ipa += 7) out << 1 + (ipa % menus) << ' ' << ipa << '\n';
  }
  out << "[STR]\nVendor \"Synthetic drives\" 1\n";
}

base::Result WriteParFile(int parameters, const std::string& path, ParShape shape) {
  std::ostringstream text;
  GenerateParFile(parameters, text, shape);
  return base::WriteFileAtomically(path, text.view());
}

// Record structures of a parameter file: plain fixed-width structures copied
// by value. Texts are zero-terminated in arrays of the exact width and hold
// the file's bytes (Windows-1252, or UTF-8 when ParDatabase::IsUtf8()).
#pragma once

#include <cstdint>

namespace pardb {

struct DBVER {
  char name[5];
  int32_t vers1;
  int32_t vers2;
};

struct DBVERN {
  int32_t id;
  int32_t vers1;
  int32_t vers2;
};

struct DBVEREXT {
  char vers[80];
};

struct DBPARS {
  int32_t ipa;
  char menus[80];
  char name[30];
  char typeParStr[80];
  char valStr[200];
  int32_t typeTarg;
  double scale;
  double offs;
  char um[10];
  char descr[80];
  char note[200];
  char form[15];
  char min[20];
  char max[20];
  char defValStr[200];
  char options[200];
  char shortDescr[80];
  // Derived by ParDatabase::PostLoad; no file field fills them.
  bool readOnly;      // a variable (VAR record)
  bool isCommand;     // typeParStr "30.<type>"
  double value;       // the number at the start of valStr
  int32_t parType;    // parameter type decoded from typeParStr
  int32_t extStrLen;  // type 20: extended-string length
  int32_t minIpa;     // ipa named by min "P<ipa>", -1 = none
  int32_t maxIpa;     // ipa named by max "P<ipa>", -1 = none
  int32_t order;      // position in the joined PAR + VAR list
};

struct DBCALC {
  char ris[30];
  char expr[300];
};

struct DBENUM {
  int32_t id;
  int32_t val;
  char str[81];
};

struct DBMENU {
  int32_t id;
  char name[290];
  int32_t level;
  int32_t parent;
};

struct DBCURRMENU {
  int32_t menu;
  int32_t level;
};

struct DBALARM {
  int32_t code;
  char descr[80];
};

struct DBPASSWORD {
  int32_t level;
  char pasw[10];
  char descr[30];
};

struct DBHELP {
  int32_t menu;
  char name[30];
  char file[100];
  char pos[40];
};

struct DBFW {
  char name[128];
};

struct DBDIGINP {
  int32_t num;
  int32_t ipa;
  char descr[30];
  int32_t push;
};

struct DBDIGOUT {
  int32_t num;
  int32_t ipa;
  char descr[30];
};

struct DBANAINP {
  int32_t num;
  int32_t ipa;
  char descr[30];
  double min;
  double mid;
  double max;
  char um[10];
  int32_t rMin;
  int32_t rMax;
};

using DBANAOUT = DBANAINP;

struct DBSYS {
  int32_t ipa;
  char name[30];
  int32_t type;
};

struct DBSYSCMD {
  int32_t ipa;
  char name[30];
  int32_t type;
  double val;
  double valDone;
  int32_t waitDone;
  uint8_t waitTmo;  // no file field; 0 after loading, written as "waittmo"
};

struct DBPAGE {
  int32_t id;
  char title[40];
  char source[260];
  int32_t level;
  int32_t parent;
};

struct DBDRIVEADDR {
  int32_t addr;
};

struct DBOPT {
  char name[40];
  char str1[100];
  char str2[100];
  char str3[100];
  char str4[100];
  char str5[100];
};

struct DBSEQ {
  int32_t idx;
  int32_t ipa;
};

struct DBSTR {
  char name[30];
  char val[50];
  int32_t templ;
};

struct DBMENUPOS {
  int32_t id;
  int32_t ipa;
};

}  // namespace pardb

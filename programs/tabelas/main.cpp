// lavra-tabelas: the tables of a spreadsheet export, written as producao.txt and vpl.txt in the
// current folder for lavra to read; dropped on the program's icon, beside the file dropped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_ownership.h"
#include "platform/file_identity.h"
#include "platform/path_folder.h"
#include "platform/standard_output.h"
#include "spreadsheet/table_export.h"
#include "spreadsheet/table_files.h"

namespace {

constexpr int LAVRA_MINES = 7;
constexpr int LAVRA_OPTIONS = 16;
constexpr const char PRODUCTION_TABLE[] = "producao.txt";
constexpr const char NPV_TABLE[] = "vpl.txt";
// Held while the pair is replaced, so that runs into one folder take turns; it stays in the
// folder.
constexpr const char LOCK_FILE[] = "lavra-tabelas.trava";

void print_usage(std::FILE* stream) {
  std::fprintf(stream,
               "Uso: lavra-tabelas [--substituir] [--aba NOME] PLANILHA\n"
               "     lavra-tabelas [--substituir] [--aba NOME] PRODUCAO VPL\n"
               "     lavra-tabelas --help | --version\n");
}

void print_help() {
  std::printf(
      "lavra-tabelas: grava producao.txt e vpl.txt na pasta atual a partir de uma planilha\n"
      "exportada em CSV ou gravada em .xlsx (Excel) ou .ods (LibreOffice), para o lavra ler.\n\n");
  print_usage(stdout);
  std::printf(
      "\n"
      "  PLANILHA           uma linha por mina e opcao, com as colunas Mina, Opcao, Producao e\n"
      "                     VPL (ou Mine, Option, Production, NPV) nomeadas no cabecalho\n"
      "  PRODUCAO VPL       as duas tabelas na sua forma: uma linha por mina, uma coluna por\n"
      "                     opcao, com ou sem linha de cabecalho e coluna com o nome da mina\n"
      "  --aba NOME         le a aba NOME de cada planilha .xlsx ou .ods; sem ela, a primeira\n"
      "  --substituir       grava por cima de producao.txt e vpl.txt que ja existam\n"
      "  --help             esta ajuda\n"
      "  --version          a versao do programa\n"
      "Separador (virgula, ponto e virgula, tabulacao), virgula ou ponto decimal, aspas,\n"
      "marca de ordem de bytes, linhas CR-LF e o texto em UTF-8, UTF-16 ou Windows-1252\n"
      "(Latin-1, o \"CSV\" do Excel e do LibreOffice em portugues) sao reconhecidos e\n"
      "mostrados.\n"
      "No Windows, uma planilha arrastada sobre lavra-tabelas.exe e convertida na pasta\n"
      "dela, e a janela espera o Enter.\n"
      "Uma planilha .xlsx ou .ods e reconhecida pelo conteudo, qualquer que seja o nome; de uma\n"
      "formula vale o valor calculado que a planilha guardou.\n");
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "lavra-tabelas: %s.\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Double-clicked or given a file dropped on it, the program has a console window of its own,
  // which would close on its usage, its result or its message before they could be read.
  std::atexit(wait_for_enter_if_console_is_own);
  bool replace = false;
  const char* sheet = nullptr;
  const char* files[2] = {nullptr, nullptr};
  int file_count = 0;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--help") == 0) {
      print_help();
      return standard_output_written() ? 0 : 1;
    }
    if (std::strcmp(argv[k], "--version") == 0) {
      std::printf("lavra-tabelas %s\n", LAVRA_VERSION);
      return standard_output_written() ? 0 : 1;
    }
    if (std::strcmp(argv[k], "--substituir") == 0 && !replace) {
      replace = true;
    } else if (std::strcmp(argv[k], "--aba") == 0 && sheet == nullptr) {
      if (k + 1 == argc || argv[k + 1][0] == '\0') {
        std::fprintf(stderr, "lavra-tabelas: --aba pede o nome de uma aba.\n");
        print_usage(stderr);
        return 1;
      }
      sheet = argv[++k];
    } else if (argv[k][0] == '\0') {
      std::fprintf(stderr, "lavra-tabelas: um nome de arquivo vazio (\"\") foi dado.\n");
      print_usage(stderr);
      return 1;
    } else if (argv[k][0] != '-' && file_count < 2) {
      files[file_count++] = argv[k];
    } else {
      std::fprintf(stderr, "lavra-tabelas: argumento inesperado: \"%.60s\".\n", argv[k]);
      print_usage(stderr);
      return 1;
    }
  }
  if (file_count == 0) {
    print_usage(stderr);
    return 1;
  }

  // Started by a file dropped on it, its working folder is whatever the system chose, not one the
  // planner knows: the tables go where the file is, and lavra is started there.
  const std::string folder =
      owns_its_console() ? path_folder(files[0], SYSTEM_PATH_SEPARATORS) : "";
  const std::string production_table = folder + PRODUCTION_TABLE;
  const std::string npv_table = folder + NPV_TABLE;
  // The export must still be there, whole, after the tables are written.
  for (int k = 0; k < file_count; ++k) {
    for (const std::string& table : {production_table, npv_table}) {
      if (same_file(file_identity(files[k]), file_identity(table.c_str()))) {
        return refuse(std::string(files[k]) + " e o arquivo " + table +
                      ", que seria gravado por cima; nada foi gravado");
      }
    }
  }
  ExportedTables tables{};
  std::string error;
  const bool read = file_count == 1 ? read_long_export(files[0], sheet, &tables, &error)
                                    : read_wide_exports(files[0], files[1], sheet, &tables, &error);
  if (!read) {
    return refuse(error);
  }
  for (const std::string& line : tables.found) {
    std::printf("%s.\n", line.c_str());
  }
  if (!write_table_files(tables, production_table.c_str(), npv_table.c_str(),
                         (folder + LOCK_FILE).c_str(), replace, &error)) {
    standard_output_written();
    return refuse(error);
  }
  std::printf(
      "Gravados producao.txt e vpl.txt%s%s (%d minas x %d opcoes), conferidos pelo leitor "
      "do lavra.\n",
      folder.empty() ? "" : " em ", folder.c_str(), tables.mines, tables.options);
  if (tables.mines != LAVRA_MINES || tables.options != LAVRA_OPTIONS) {
    std::printf(
        "O lavra le %d minas de %d opcoes; para estas tabelas use lavra-exato --minas %d "
        "--opcoes %d.\n",
        LAVRA_MINES, LAVRA_OPTIONS, tables.mines, tables.options);
  }
  // The status tells whether the tables were written: a run that wrote them and said 1 would
  // send its user to a second run, which then refuses.
  if (!standard_output_written()) {
    std::fprintf(stderr,
                 "lavra-tabelas: %s e %s foram gravados e conferidos; so esta mensagem nao "
                 "chegou a saida padrao.\n",
                 production_table.c_str(), npv_table.c_str());
  }
  return 0;
}

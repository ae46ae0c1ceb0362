#pragma once

#include <string>

// A name as a planner would say it: lower case and without the accents of Portuguese, so that
// "Produção.TXT" and "producao.txt", or the headers "Opção" and "OPCAO", say the same.
std::string folded_name(const std::string& name);

/*
 * Turns a refusal into a Portuguese clause with no final full stop, for a message that has already
 * named the file.
 */
#include "platform/input_file.h"

const char* input_refusal_text(InputRefusal refusal) {
  switch (refusal) {
    case InputRefusal::missing:
      return "nao existe";
    case InputRefusal::dangling_link:
      return "e um link para um arquivo que nao existe";
    case InputRefusal::link_loop:
      return "e um link que leva de volta a si mesmo (um laco de links)";
    case InputRefusal::folder:
      return "e uma pasta, nao um arquivo";
    case InputRefusal::not_regular:
      return "nao e um arquivo comum (e um FIFO, um dispositivo ou um soquete), e ler dele "
             "poderia esperar para sempre";
    case InputRefusal::denied:
      return "existe, mas o sistema nao deixa abri-lo para leitura (confira as permissoes do "
             "arquivo, ou se outro programa o mantem aberto)";
    // These two share the general text after the switch. With no `default`, a compiler can warn
    // when a new enumerator has no case here.
    case InputRefusal::failed:
    case InputRefusal::none:
      break;
  }
  return "nao pode ser aberto pelo sistema";
}

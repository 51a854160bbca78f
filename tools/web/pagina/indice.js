// The index of a large library: the box filters its books by title and information as the
// reader types, and says how many are left.
'use strict';
(function () {
  const filtro = document.getElementById('filtro');
  const achados = document.getElementById('achados');
  const livros = Array.from(document.querySelectorAll('#livros .livro'));
  const grupos = Array.from(document.querySelectorAll('#livros .grupo'));
  const simples = (texto) => texto.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  const textos = livros.map((li) => simples(li.textContent));
  filtro.addEventListener('input', () => {
    const procura = simples(filtro.value.trim());
    let visiveis = 0;
    livros.forEach((li, i) => {
      li.hidden = procura !== '' && !textos[i].includes(procura);
      if (!li.hidden) visiveis++;
    });
    for (const g of grupos) g.hidden = procura !== '' && !g.querySelector('.livro:not([hidden])');
    achados.textContent = procura === '' ? '' : visiveis + (visiveis === 1 ? ' livro' : ' livros');
  });
})();

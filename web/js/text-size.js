// Whether the phone or browser asks for larger text than usual, for the game's first start: the
// browser's own default font size (the page leaves the root's alone), or on iOS the Dynamic Type
// body size that the system font keyword carries. Both are 16 to 17 px as shipped.
export const LARGE_TEXT_FROM_PX = 20;

export function prefersLargeText(doc, computedStyle) {
  const probe = doc.createElement('span');
  probe.style.font = '-apple-system-body';  // ignored where the keyword is unknown: the body's size
  probe.hidden = true;
  doc.body.append(probe);
  try {
    const sizes = [computedStyle(doc.documentElement).fontSize, computedStyle(probe).fontSize];
    return sizes.some((size) => Number.parseFloat(size) >= LARGE_TEXT_FROM_PX);
  } finally {
    probe.remove();
  }
}

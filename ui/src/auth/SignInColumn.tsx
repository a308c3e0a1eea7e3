import type { ReactNode } from "react";
import { ProductMark } from "../app/ProductMark";
import "../styles/auth.css";

// The column the sign-in and offline screens share: the mark and name at its top, then the screen.
export function SignInColumn({ children }: { children: ReactNode }) {
  return (
    <main className="signin">
      <div className="signin__column">
        <header className="signin__brand">
          <div className="signin__product">
            <ProductMark size={32} />
            <span className="signin__name">Tessary</span>
          </div>
          <p className="signin__powered">Powered by Verdane</p>
        </header>
        {children}
      </div>
    </main>
  );
}

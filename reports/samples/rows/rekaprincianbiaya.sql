-- The billing lines the web application prepared for the Melati ward's BPJS inpatient (33-breakdowns.sql).
select noregistrasi, nocm, namapasienjk, unit, namarekanan, tipepasien, namaproduk, jumlah, total, totalprekanan,
       totalharusdibayar
from temp_billing_t
where noregistrasi = '2612330001'
order by tglpelayanan, namaproduk
